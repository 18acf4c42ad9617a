#pragma once

#include "document/CBaseEditorDoc.h"
#include "document/TrunkMajorMergeTagAndComment.h"
#include "record/BaseParser.h"
#include "record/BaseSerializer.h"
#include "ui/panes/BasePageWindow.h"
#include "ui/panes/CEditExtension.h"

#include <QString>
#include <array>
#include <vector>

class FrameDialogs;
class QPushButton;
class QRadioButton;

// The "QuickIO" page: a text box into which the current line or subtree is
// exported as record text, and from which record text is imported and
// merged into the game tree. The formats are radio buttons; this program has
// one, "SGF". The reader, the writer, the document and the dialogs must
// outlive the page.
class QuickIOWindow : public BasePageWindow {
    Q_OBJECT
public:
    static constexpr int kMaxFormats = 6;

    // The first format, "SGF", reads with reader and writes with writer.
    QuickIOWindow(CBaseEditorDoc& document, BaseParser& reader, BaseSerializer& writer, FrameDialogs& dialogs,
        QWidget* parent = nullptr);

    // Adds a format after the others (command kQuickIoFirstFormat + its index); false when
    // six formats exist.
    bool addFormat(const QString& name, BaseParser& reader, BaseSerializer& writer);

    static bool handlesCommand(int id);
    // Export, ESubTree, Import, Clear, or a format's radio button.
    void runCommand(int id);
    bool isCommandEnabled(int id) const;

    // The moves from the root to the current node, as the checked format writes them.
    void exportLine();
    // The current node's subtree (first format only).
    void exportSubtree();
    // Reads the box text with the checked format and merges it into the
    // document's tree: nodes it lacks are added, the tags and comments of
    // equal nodes are merged. Puts the document in edit mode.
    void importText();
    void clearText();
    void checkFormat(int index);
    int checkedFormat() const;

    CEditExtension& box() const { return *box_; }
    QPushButton& button(int id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Format {
        QString name;
        BaseParser* reader;
        BaseSerializer* writer;
        QRadioButton* radio;
    };
    void showText(const std::string& text);
    void report(const QString& text);
    void placeRadios();

    CBaseEditorDoc& document_;
    FrameDialogs& dialogs_;
    CEditExtension* box_;
    std::vector<Format> formats_;
    // Export, ESubTree, Import, Clear.
    std::array<QPushButton*, 4> buttons_ {};
    BaseComparator comparator_;
    TrunkMajorMergeTagAndComment policy_;
    // The page has been resized at least once.
    bool laidOut_ = false;
};
