#pragma once

#include "ui/common/CommandTarget.h"

#include <string>

class CBaseEditorDoc;
class QComboBox;

// The searches with the text of the search box (kSearchForward,
// kSearchBackward, kCountMatches): the box text is trimmed and put at the
// top of the box's list when it is new, then handed to the document's
// search; a search that moves an iterator's number on shows the new text.
class SearchCommandTarget : public CommandTarget {
public:
    // Both must outlive the target.
    SearchCommandTarget(QComboBox& box, CBaseEditorDoc& document)
        : box_(box)
        , document_(document)
    {
    }

    // The box text as it stands, in the record's code page; empty when a
    // character of it has no place in that code page (it could match
    // nothing). Reading it changes nothing.
    std::string text() const;

    bool handlesCommand(int id) const override;
    // Enabled while the text is not blank.
    CommandState commandState(int id) const override;
    void runCommand(int id) override;

private:
    QComboBox& box_;
    CBaseEditorDoc& document_;
};
