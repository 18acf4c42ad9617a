#pragma once

#include "ui/main/CommandTarget.h"

class QComboBox;

// The search commands (32845, 32846, 32849) as the document runs them, with
// the window's part done first: the search box text is trimmed and put at
// the top of the box's list when it is new.
class SearchCommandTarget : public CommandTarget {
public:
    // Both must outlive the target.
    SearchCommandTarget(QComboBox& box, CommandTarget& document)
        : box_(box)
        , document_(document)
    {
    }

    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override { return document_.commandState(id); }
    void runCommand(int id) override;

private:
    QComboBox& box_;
    CommandTarget& document_;
};
