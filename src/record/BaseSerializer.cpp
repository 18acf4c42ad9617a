#include "record/BaseSerializer.h"

#include "base/FreshPages.h"
#include "base/SgfEscape.h"
#include "record/GameTree.h"
#include "record/TagTable.h"

#include <algorithm>
#include <vector>

namespace {

void appendComment(std::string& text, std::string_view comment)
{
    if (comment.empty())
        return;
    text += "C[";
    appendEscapedSgfValue(text, comment, tagCodePage());
    text += ']';
}

bool hasAnnotations(const BaseNode* node)
{
    return node && (!node->comment.empty() || !node->tagText.empty());
}

// The comment and tags of a node. A variation head has no node of its own
// in a file: its comment and tags (head) join those of the variation's
// first node, after the node's own, as the reader reads them back.
void appendAnnotations(std::string& text, const BaseNode* node, const BaseNode* head)
{
    if (!hasAnnotations(head)) {
        appendComment(text, node->comment);
        text += node->tagText.view();
        return;
    }
    if (node->comment.empty() || head->comment.empty()) {
        appendComment(text, node->comment.empty() ? head->comment.view() : node->comment.view());
    } else {
        std::string joined(node->comment.view());
        joined += '\n';
        joined += head->comment.view();
        appendComment(text, joined);
    }
    TagTable tags = TagTable::parse(node->tagText, tagCodePage());
    const TagTable headTags = TagTable::parse(head->tagText, tagCodePage());
    for (const auto& entry : headTags.entries())
        for (const auto& value : entry.values)
            tags.add(entry.id, value);
    tags.appendRendered(text, tagCodePage());
}

// A little more than the length of the record's text: the bytes of every
// comment and tag text, and room for each node's move and parentheses. The
// text of a large tree is reserved once instead of growing by copies, each
// of which also faults in fresh pages.
std::size_t textLengthEstimate(const BaseNode* root)
{
    std::size_t length = 0;
    std::vector<const BaseNode*> rows {root};
    while (!rows.empty()) {
        const BaseNode* node = rows.back();
        rows.pop_back();
        for (; node; node = node->down) {
            length += 10 + node->comment.size() + node->tagText.size();
            if (const BaseNode* right = node->getRight())
                rows.push_back(right);
        }
    }
    return length + length / 16;
}

} // namespace

void BaseSerializer::writePathTo(std::string& text, const BaseNode* node) const
{
    std::vector<const MoveNode*> moves;
    for (const BaseNode* n = node; n; n = n->up)
        if (n->isMove() && static_cast<const MoveNode*>(n)->hasStone)
            moves.push_back(static_cast<const MoveNode*>(n));
    text.clear();
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        text += ';';
        appendMoveProperty(text, *it);
    }
}

void BaseSerializer::writeSubtree(std::string& text, const BaseNode* node) const
{
    flushAllTags();
    text.clear();
    if (node->isRoot()) {
        appendTreeWalk(text, node->down);
        return;
    }
    writePathTo(text, node->up);
    if (node->isBranch())
        appendTreeWalk(text, node->down, node);
    else
        appendTreeWalk(text, node);
}

void BaseSerializer::writeMove(std::string& text, const MoveNode*) const
{
    text.clear();
}

void BaseSerializer::appendMoveProperty(std::string& text, const MoveNode* move) const
{
    std::string written;
    writeMove(written, move);
    text += written;
}

void BaseSerializer::appendTreeWalk(std::string& text, const BaseNode* node, const BaseNode* head) const
{
    // Variation heads whose closing parenthesis is still to be written.
    std::vector<const BaseNode*> openHeads;
    for (;;) {
        // A head whose variation does not start with a move keeps its
        // comment and tags in a node of their own.
        if (hasAnnotations(head) && (!node || node->isBranch())) {
            text += ';';
            appendAnnotations(text, head, nullptr);
            head = nullptr;
        }
        while (node && node->isMove()) {
            text += ';';
            appendMoveProperty(text, static_cast<const MoveNode*>(node));
            // Most moves of a large record have neither.
            if (hasAnnotations(node) || hasAnnotations(head))
                appendAnnotations(text, node, head);
            head = nullptr;
            node = node->down;
        }
        if (node) {
            text += '(';
            openHeads.push_back(node);
            head = node;
            node = node->down;
            continue;
        }
        while (!openHeads.empty() && !node) {
            const BaseNode* closed = openHeads.back();
            openHeads.pop_back();
            text += ')';
            if (const BaseNode* next = closed->getRight()) {
                text += '(';
                openHeads.push_back(next);
                head = next;
                node = next->down;
                if (!node && !hasAnnotations(head))
                    continue;
                break;
            }
        }
        if (!node && !hasAnnotations(head))
            return;
    }
}

std::string writeSgf(BranchNode* root, const BaseSerializer& serializer)
{
    flushAllTags();
    std::string text;
    text.reserve(textLengthEstimate(root));
    prepareFreshPages(text.data(), text.capacity());
    text += "(;";
    TagTable& tags = bindTags(root);
    tags.remove("GM");
    tags.add("GM", std::to_string(serializer.gameType));
    // The charset goes with the file, so that the next read does not have to
    // guess it again from the bytes: the first value of CA that names a known
    // charset must name the one the text is in. One that names another (found
    // after the last ")", say) is corrected; without one, the charset is
    // added (after a value this program does not know, which stays).
    const std::string name = charsetName(tagCodePage());
    std::vector<std::string>* charset = tags.peek("CA") ? tags.values("CA") : nullptr;
    if (!charset) {
        tags.add("CA", name);
    } else {
        auto known = std::find_if(charset->begin(), charset->end(),
            [](const std::string& value) { return codePageFromCharset(value).has_value(); });
        if (known == charset->end())
            charset->push_back(name);
        else if (*codePageFromCharset(*known) != tagCodePage())
            *known = name;
    }
    commitTags();
    unbindTags(false);
    appendComment(text, root->comment);
    text += root->tagText.view();
    serializer.appendTreeWalk(text, root->down);
    text += ')';
    return text;
}
