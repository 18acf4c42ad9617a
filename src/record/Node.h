#pragma once

#include "record/NodePool.h"
#include "record/NodeText.h"

#include <cstdint>

// Data that a kind of extension attaches to move nodes (see GameTree.h for
// the registry that gives every kind its slot and holds the objects).
class BaseExtendData {
public:
    virtual ~BaseExtendData() = default;
};

// A node of the game tree. Nodes are linked up/down along a line of play; the
// alternatives at a fork are BranchNodes linked left/right in one row, all
// pointing up to the node above the fork, whose down is the first of them.
// Nodes are owned by the tree and destroyed only by the operations of
// GameTree.h. Kind tests always go through isBranch()/isMove()/isSetup().
class BaseNode {
public:
    virtual ~BaseNode() = default;
    BaseNode(const BaseNode&) = delete;
    static void* operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { NodePool::release(memory, size); }
    BaseNode& operator=(const BaseNode&) = delete;

    virtual bool isBranch() const = 0;
    virtual bool isMove() const = 0;
    // Room for a setup node kind, which no class implements yet: always false.
    virtual bool isSetup() const { return false; }
    virtual bool isRoot() const = 0;

    BaseNode* getUp() const { return up; }
    BaseNode* getDown() const { return down; }
    virtual BaseNode* getRight() const = 0;
    virtual BaseNode* getLeft() const = 0;

    // Links both ways: setDown(n) also makes this node n's up, setUp(n) makes
    // this node n's down. The Raw forms assign only the one field.
    void setUp(BaseNode* node);
    void setDown(BaseNode* node);
    virtual void setRight(BaseNode* node) = 0;
    virtual void setLeft(BaseNode* node) = 0;
    void setUpRaw(BaseNode* node) { up = node; }
    void setDownRaw(BaseNode* node) { down = node; }
    virtual void setRightRaw(BaseNode* node) = 0;
    virtual void setLeftRaw(BaseNode* node) = 0;

    BaseNode* up = nullptr;
    BaseNode* down = nullptr;
    // Comment (SGF C); several values are joined with "\n". Bytes in the
    // record's code page.
    NodeText comment;
    // The node's other properties as SGF text ("SZ[19]KM[6.5]"). Read and
    // change it through the tag operations (TagTable.h), which cache a parsed
    // form; flushAllTags() brings this text up to date.
    NodeText tagText;
    // The tree view's handle for the node's item; only the tree view uses it.
    void* treeItem = nullptr;
    // Job-marked nodes in this node's subtree, this node included.
    std::int32_t jobMarkCount = 0;
    bool jobMark = false;

protected:
    BaseNode() = default;
};

// The root of the tree and the head of every variation. Carries no move: the
// moves of its variation are its down chain. May carry a comment and tags.
class BranchNode final : public BaseNode {
public:
    bool isBranch() const override { return true; }
    bool isMove() const override { return false; }
    bool isRoot() const override { return up == nullptr; }
    BaseNode* getRight() const override { return right; }
    BaseNode* getLeft() const override { return left; }
    // setRight(n) also makes this node n's left and gives n this node's up;
    // setLeft(n) likewise the other way.
    void setRight(BaseNode* node) override;
    void setLeft(BaseNode* node) override;
    void setRightRaw(BaseNode* node) override { right = node; }
    void setLeftRaw(BaseNode* node) override { left = node; }

    BaseNode* left = nullptr;
    BaseNode* right = nullptr;
};

// One stone of a move, a pass, or (with hasStone false) a node that carries
// only marks, comments or tags between moves. Large trees hold millions of
// these, so the move fields are as narrow as their values allow and fill the
// tail of BaseNode; a node's extension objects live in the registry of
// GameTree.h, not here.
class MoveNode final : public BaseNode {
public:
    MoveNode() = default;
    // Also destroys the move's extension objects.
    ~MoveNode() override;

    bool isBranch() const override { return false; }
    bool isMove() const override { return true; }
    bool isRoot() const override { return false; }
    BaseNode* getRight() const override { return nullptr; }
    BaseNode* getLeft() const override { return nullptr; }
    // A move node has no siblings: setting a side link is a programming error
    // that ends the program.
    void setRight(BaseNode* node) override;
    void setLeft(BaseNode* node) override;
    void setRightRaw(BaseNode* node) override;
    void setLeftRaw(BaseNode* node) override;

    bool isPass() const { return hasStone && x == -1 && y == -1; }

    // Small integers, not characters: widen them (int, formatInt) before
    // printing them through a stream or a Qt text call.
    // 0 black, 1 white; other values are written as "?".
    std::int8_t color = 0;
    std::int8_t type = 0;
    // Column and row from the upper left, 0-based; (-1, -1) is a pass.
    // SGF boards are at most 52 points wide.
    std::int8_t x = 0;
    std::int8_t y = 0;
    std::int8_t x2 = 0;
    std::int8_t y2 = 0;
    // False for a node without a move of its own (only marks, comment or
    // tags): boards, the writer and the numbering skip it.
    bool hasStone = true;
    std::int32_t moveNumber = 0;
};

// A move takes 64 bytes of the node pool; one byte more here would cost 16
// (the pool's next size) on every move of a tree of millions.
static_assert(sizeof(MoveNode) <= 64, "MoveNode outgrew its 64 bytes");

// Compares a new move with existing children to find an equal one.
class BaseComparator {
public:
    virtual ~BaseComparator() = default;
    // True when both are the root, or both are moves with equal type, point
    // and second point (and both have a stone or both have none); colour and
    // number are not compared.
    virtual bool compare(const BaseNode* a, const BaseNode* b) const;
};
