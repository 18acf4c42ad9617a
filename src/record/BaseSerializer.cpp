#include "record/BaseSerializer.h"

#include "base/SgfEscape.h"
#include "record/GameTree.h"
#include "record/TagTable.h"

#include <vector>

namespace {

void appendAnnotations(std::string& text, const BaseNode* node)
{
    if (!node->comment.empty()) {
        text += "C[";
        appendEscapedSgfValue(text, node->comment, tagCodePage());
        text += ']';
    }
    text += node->tagText.view();
}

} // namespace

void BaseSerializer::writePathTo(std::string& text, const BaseNode* node) const
{
    std::vector<const MoveNode*> moves;
    for (const BaseNode* n = node; n; n = n->up)
        if (n->isMove() && static_cast<const MoveNode*>(n)->hasStone)
            moves.push_back(static_cast<const MoveNode*>(n));
    text.clear();
    std::string move;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        writeMove(move, *it);
        text += ';';
        text += move;
    }
}

void BaseSerializer::writeSubtree(std::string& text, const BaseNode* node) const
{
    flushAllTags();
    text.clear();
    if (!node->isRoot())
        writePathTo(text, node->up);
    if (node->isBranch())
        node = nearestMoveBelow(node);
    appendTreeWalk(text, node);
}

void BaseSerializer::writeMove(std::string& text, const MoveNode*) const
{
    text.clear();
}

void BaseSerializer::appendTreeWalk(std::string& text, const BaseNode* node) const
{
    // Variation heads whose closing parenthesis is still to be written.
    std::vector<const BaseNode*> openHeads;
    std::string move;
    for (;;) {
        while (node && node->isMove()) {
            writeMove(move, static_cast<const MoveNode*>(node));
            text += ';';
            text += move;
            appendAnnotations(text, node);
            node = node->down;
        }
        if (node) {
            text += '(';
            openHeads.push_back(node);
            node = node->down;
            continue;
        }
        while (!openHeads.empty() && !node) {
            const BaseNode* head = openHeads.back();
            openHeads.pop_back();
            text += ')';
            appendAnnotations(text, head);
            if (const BaseNode* next = head->getRight()) {
                text += '(';
                openHeads.push_back(next);
                node = next->down;
                if (!node)
                    continue;
            }
        }
        if (!node)
            return;
    }
}

std::string writeSgf(BranchNode* root, const BaseSerializer& serializer)
{
    flushAllTags();
    std::string text = "(;";
    TagTable& tags = bindTags(root);
    tags.remove("GM");
    tags.add("GM", std::to_string(serializer.gameType));
    commitTags();
    unbindTags(false);
    text += root->tagText.view();
    serializer.appendTreeWalk(text, root->down);
    text += ')';
    if (!root->comment.empty()) {
        text += "C[";
        appendEscapedSgfValue(text, root->comment, tagCodePage());
        text += ']';
    }
    return text;
}
