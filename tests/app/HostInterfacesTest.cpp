// Every interface through which the core reaches the user and the world (and
// the job interfaces between search and grid), and every layer's command
// numbers, in one translation unit: a name defined twice (as the
// message-box types once were) stops this file from compiling.
#include "base/DebugConsole.h"
#include "base/MessageBox.h"
#include "board/CommandIds.h"
#include "board/SymbolInputHost.h"
#include "db/DatabaseCommands.h"
#include "db/DatabaseHost.h"
#include "document/CommandIds.h"
#include "document/DocumentHost.h"
#include "grid/BrokerAgentHost.h"
#include "grid/EventLoop.h"
#include "grid/HandlerInterface.h"
#include "grid/JobHandlerInterface.h"
#include "grid/JobOperationInterfaceExtension.h"
#include "grid/MiddlewareEventInterface.h"
#include "grid/OperationInterfaceExtension.h"
#include "grid/SocketInterface.h"
#include "record/StatusTextSink.h"
#include "replay/ReplayHost.h"
#include "ui/board/BoardViewHost.h"
#include "ui/common/CommandIds.h"
#include "ui/dialogs/FrameDialogs.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One window answering the document's and the database code's messages, as
// the job-level run control needs: both reach the same message box.
class SharedMessageBox : public DocumentHost, public DatabaseHost {
public:
    struct Shown {
        std::string caption;
        MessageButtons buttons;
        MessageIcon icon;
    };

    MessageAnswer show(const std::string& caption, MessageButtons buttons, MessageIcon icon)
    {
        shown.push_back({caption, buttons, icon});
        return answer;
    }

    // DocumentHost
    MessageAnswer ask(
        const std::string& caption, const std::string&, MessageButtons buttons, MessageIcon icon) override
    {
        return show(caption, buttons, icon);
    }
    void notifyViews(const UpdateHint&) override { }
    void setStatusPane(StatusBar, int, const std::string&) override { }
    void setTitle(const std::string&) override { }
    void beep() override { }
    void setBackupTimer(int) override { }
    std::optional<std::filesystem::path> chooseSaveFile(const std::string&) override { return {}; }

    // DatabaseHost
    void showMessage(const std::string& caption, const std::string&, MessageIcon icon) override
    {
        show(caption, MessageButtons::Ok, icon);
    }
    bool askYesNo(const std::string& caption, const std::string&) override
    {
        return show(caption, MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes;
    }
    void startKeepAlive(int, std::function<void()>) override { }
    void stopKeepAlive() override { }

    MessageAnswer answer = MessageAnswer::Yes;
    std::vector<Shown> shown;
};

} // namespace

TEST(HostInterfacesTest, OneWindowAnswersTheDocumentAndTheDatabaseCode)
{
    SharedMessageBox box;
    DocumentHost& document = box;
    DatabaseHost& database = box;
    EXPECT_EQ(
        document.ask("Delete Move", "?", MessageButtons::YesNo, MessageIcon::Warning), MessageAnswer::Yes);
    database.showMessage("Database Connection", "failed", MessageIcon::Error);
    EXPECT_TRUE(database.askYesNo("Flush", "?"));
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(box.shown[1].icon, MessageIcon::Error);
    EXPECT_EQ(box.shown[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(box.shown[2].buttons, MessageButtons::YesNo);
}
