#pragma once

#include "base/CodePage.h"
#include "record/Node.h"

#include <cstdint>
#include <string>

// Writes game trees as SGF text in the dialect the reader reads. Comments
// and tag values are escaped for the record's code page (the tag code page,
// TagTable.h), so double-byte characters survive a round trip.
class BaseSerializer {
public:
    explicit BaseSerializer(std::int32_t gameType)
        : gameType(gameType)
    {
    }
    virtual ~BaseSerializer() = default;

    // Replaces text with ";" + move for every stone or pass from the root
    // down to node; no comments or tags.
    virtual void writePathTo(std::string& text, const BaseNode* node) const;
    // Replaces text with the path to node's parent followed by node's
    // subtree, without the enclosing "(;" and ")": for the root the whole
    // tree, for a variation head that variation.
    virtual void writeSubtree(std::string& text, const BaseNode* node) const;
    // Replaces text with the move property of a node; empty for a node
    // without a stone.
    virtual void writeMove(std::string& text, const MoveNode* move) const;
    // Appends what writeMove gives to text. The tree walk writes every move
    // this way, straight into the record's text: a move written apart and
    // then copied cost a third of writing a large tree. A writer that only
    // has writeMove gets it through a copy.
    virtual void appendMoveProperty(std::string& text, const MoveNode* move) const;

    // Appends the tree walk from node: move chains as ";" + move + comment +
    // tags, every variation of a fork in parentheses. A variation head has no
    // node in the file: its comment and tags go into the first node of its
    // variation (head, when given, is the head of node's variation).
    void appendTreeWalk(std::string& text, const BaseNode* node, const BaseNode* head = nullptr) const;

    std::int32_t gameType;
};

// The whole record: "(;" + the root's comment and tags (GM set to the
// serializer's game type, CA to the record's charset unless it has one) +
// the tree + ")". Every property of the root stays inside the root node.
std::string writeSgf(BranchNode* root, const BaseSerializer& serializer);
