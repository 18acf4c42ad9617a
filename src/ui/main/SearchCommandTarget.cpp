#include "ui/main/SearchCommandTarget.h"

#include "document/CommandIds.h"

#include <QComboBox>

bool SearchCommandTarget::handlesCommand(int id) const
{
    return (id == CommandId::kSearchForward || id == CommandId::kSearchBackward
               || id == CommandId::kCountMatches)
        && document_.handlesCommand(id);
}

void SearchCommandTarget::runCommand(int id)
{
    const QString text = box_.currentText().trimmed();
    if (!text.isEmpty()) {
        const int listed = box_.findText(text);
        if (listed > 0)
            box_.removeItem(listed);
        if (listed != 0)
            box_.insertItem(0, text);
        box_.setCurrentIndex(0);
    }
    box_.setEditText(text);
    document_.runCommand(id);
}
