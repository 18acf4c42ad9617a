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
    // subtree (from the first move below it when node is a variation head),
    // without the enclosing "(;" and ")".
    virtual void writeSubtree(std::string& text, const BaseNode* node) const;
    // Replaces text with the move property of a node; empty for a node
    // without a stone.
    virtual void writeMove(std::string& text, const MoveNode* move) const;

    // Appends the tree walk from node: move chains as ";" + move + comment +
    // tags, every variation of a fork in parentheses followed by the head's
    // comment and tags.
    void appendTreeWalk(std::string& text, const BaseNode* node) const;

    std::int32_t gameType;
};

// The whole record: "(;" + root tags (GM set to the serializer's game type)
// + the tree + ")", then the root comment, which belongs after the last ")".
std::string writeSgf(BranchNode* root, const BaseSerializer& serializer);
