#include "document/TagEdit.h"

#include "document/CBaseEditorDoc.h"
#include "record/TagTable.h"

namespace {

// Writes node's cached table, if it was changed, into its tag text.
void commitNodeTags(BaseNode* node)
{
    if (!hasCachedTags(node))
        return;
    bindTags(node);
    commitTags();
}

} // namespace

TagEdit::TagEdit(CBaseEditorDoc& document, BaseNode* node)
    : document_(document)
    , node_(node)
{
    commitNodeTags(node_);
    before_ = node_->tagText.view();
}

TagEdit::~TagEdit()
{
    commitNodeTags(node_);
    if (node_->tagText.view() != before_)
        document_.recordChanged(UpdateHint {kUpdateNodeEdited, node_});
}
