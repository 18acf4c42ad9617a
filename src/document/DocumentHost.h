#pragma once

#include "base/MessageBox.h"
#include "document/UpdateHint.h"

#include <filesystem>
#include <optional>
#include <string>

// The two status bars of the main window: the basic one (eight panes) and
// the Go one (five panes).
enum class StatusBar { Basic, Go };

// What the document needs from whoever shows it: the main window implements
// it, tests implement it with a recording fake. A document without a host
// shows nothing and answers every question with its safe choice (No or
// Cancel).
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    virtual void notifyViews(const UpdateHint& hint) = 0;
    virtual void setStatusPane(StatusBar bar, int pane, const std::string& text) = 0;
    // The document's title: its file name, or "Untitled", with " *" while modified.
    virtual void setTitle(const std::string& title) = 0;
    virtual MessageAnswer ask(
        const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon icon)
        = 0;
    // As ask, with the button that Enter chooses; hosts without default
    // buttons may ignore it.
    virtual MessageAnswer askWithDefault(const std::string& caption, const std::string& text,
        MessageButtons buttons, MessageIcon icon, MessageAnswer /*defaultAnswer*/)
    {
        return ask(caption, text, buttons, icon);
    }
    virtual void beep() = 0;
    // Starts the backup timer with the interval (seconds > 0) or stops it;
    // every tick calls the document's backupTick().
    virtual void setBackupTimer(int seconds) = 0;
    // Asks for a file to save under, proposing suggestedPath (a file name,
    // usually with the record's folder); nothing when the user cancels.
    virtual std::optional<std::filesystem::path> chooseSaveFile(const std::string& suggestedPath) = 0;
    // Asks for an existing file to open, starting in folder (the host's
    // choice when empty); nothing when the user cancels or the host cannot ask.
    virtual std::optional<std::filesystem::path> chooseOpenFile(
        const std::string& /*caption*/, const std::filesystem::path& /*folder*/)
    {
        return std::nullopt;
    }
    // The current node changed (the tag tool window follows it).
    virtual void currentNodeChanged(BaseNode* /*node*/) { }
    // Opens the instructions of the search expression language.
    virtual void showSearchInstructions() { }
};
