/*
 * Runs the three search commands from the box text. runCommand tidies the box history, then text()
 * converts the box text to the document's code page for the document's search, and a result that
 * comes back is written into the box.
 */
#include "ui/main/SearchCommandTarget.h"

#include "document/CBaseEditorDoc.h"
#include "document/DocumentSearch.h"
#include "ui/common/CommandIds.h"
#include "ui/common/RecordTextCodec.h"

#include <QComboBox>

std::string SearchCommandTarget::text() const
{
    return RecordTextCodec::encodeExactly(box_.currentText(), document_.codePage()).value_or(std::string());
}

bool SearchCommandTarget::handlesCommand(int id) const
{
    return id == CommandId::kSearchForward || id == CommandId::kSearchBackward
        || id == CommandId::kCountMatches;
}

CommandState SearchCommandTarget::commandState(int) const
{
    // Every id gets the same state; a text that fails to convert counts as blank, so the commands
    // are disabled.
    return {!trimBlanks(text()).empty(), false};
}

void SearchCommandTarget::runCommand(int id)
{
    const QString typed = box_.currentText().trimmed();
    if (!typed.isEmpty()) {
        // Index 0 means the text is already on top, so it is neither removed nor inserted; lower
        // down it is moved to the top, and when absent it is inserted there.
        const int listed = box_.findText(typed);
        if (listed > 0)
            box_.removeItem(listed);
        if (listed != 0)
            box_.insertItem(0, typed);
        box_.setCurrentIndex(0);
    }
    box_.setEditText(typed);
    const std::string searched = text();
    if (id == CommandId::kCountMatches) {
        document_.search().count(searched);
        return;
    }
    // The search runs forward for kSearchForward and backward otherwise; an empty result leaves
    // the box text as typed.
    if (const auto next = document_.search().search(searched, id == CommandId::kSearchForward))
        box_.setEditText(RecordTextCodec::decode(*next, document_.codePage()));
}
