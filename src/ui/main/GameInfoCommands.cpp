/*
 * Runs the game information dialog: it reads each field's tag from the root, decodes it with the
 * record's code page, and after an accepted edit encodes every field, writes the changed ones
 * inside one tag edit, then refreshes the Go status panes for the players and the result.
 */
#include "ui/main/GameInfoCommands.h"

#include "document/CBaseEditorDoc.h"
#include "document/TagEdit.h"
#include "record/TagTable.h"
#include "ui/common/CommandIds.h"
#include "ui/common/RecordTextCodec.h"
#include "ui/dialogs/FrameDialogs.h"
#include "ui/dialogs/GameInfoDialog.h"
#include "ui/main/CBaseMainFrame.h"

#include <string>
#include <vector>

GameInfoCommands::GameInfoCommands(CBaseEditorDoc& document, CBaseMainFrame& frame)
    : document_(document)
    , frame_(frame)
{
}

bool GameInfoCommands::handlesCommand(int id) const
{
    return id == CommandId::kGameInfo;
}

void GameInfoCommands::runCommand(int id)
{
    if (id == CommandId::kGameInfo)
        editGameInfo();
}

void GameInfoCommands::editGameInfo()
{
    BaseNode* root = document_.root();
    const CodePage codePage = document_.codePage();
    const auto& fields = GameInfoDialog::fields();
    QStringList shown;
    for (const GameInfoDialog::Field& field : fields) {
        // Only a tag's first value is shown; a missing tag shows as an empty field.
        const std::vector<std::string> values = readTagValues(root, field.tag);
        shown.push_back(values.empty() ? QString() : RecordTextCodec::decode(values.front(), codePage));
    }
    const bool readOnly = !document_.editMode();
    GameInfoDialog dialog(shown, readOnly, &frame_);
    // In read-only mode the dialog is only a viewer: even an accepted dialog changes nothing.
    if (dialog.exec() != QDialog::Accepted || readOnly)
        return;
    const QStringList edited = dialog.values();
    std::vector<std::string> encoded;
    // Every field is encoded before any tag is touched, so one field the code page cannot hold
    // aborts the whole change and leaves the record as it was.
    for (qsizetype i = 0; i < edited.size(); ++i) {
        std::optional<std::string> bytes = RecordTextCodec::encodeExactly(edited[i].trimmed(), codePage);
        if (!bytes) {
            frame_.frameDialogs().ask(&frame_, QStringLiteral("Game Info"),
                QStringLiteral("%1 cannot be written in the record's code page (%2); nothing was changed.")
                    .arg(QString::fromLatin1(fields[static_cast<std::size_t>(i)].label),
                        QString::fromLatin1(charsetName(codePage))),
                MessageButtons::Ok, MessageIcon::Warning);
            return;
        }
        encoded.push_back(std::move(*bytes));
    }
    {
        // The block ends the edit object at its closing brace, before the status panes read the
        // root.
        TagEdit edit(document_, root);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // A field equal to its shown value after trimming is left alone, keeping all of its
            // tag's values.
            if (edited[static_cast<qsizetype>(i)].trimmed() == shown[static_cast<qsizetype>(i)])
                continue;
            removeTag(root, fields[i].tag);
            // A field cleared to empty leaves the tag removed.
            if (!encoded[i].empty())
                addTagValue(root, fields[i].tag, encoded[i]);
        }
    }
    // The Go status bar shows the players and the result as the reader
    // found them; it follows the edit.
    const struct {
        const char* tag;
        int pane;
        const char* prefix;
    } panes[] = {{"PB", 2, "Black: "}, {"PW", 3, "White: "}, {"RE", 4, "Game Result: "}};
    for (const auto& pane : panes) {
        const std::vector<std::string> values = readTagValues(root, pane.tag);
        frame_.setStatusPaneText(StatusBar::Go, pane.pane,
            values.empty()
                ? QString()
                : QString::fromLatin1(pane.prefix) + RecordTextCodec::decode(values.front(), codePage));
    }
}
