#pragma once

#include "document/CBaseEditorDoc.h"
#include "record/GameTree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <array>
#include <memory>
#include <vector>

// The outline of a document's game tree as an item model with one column.
// "Root" is the only top-level item; every other node's item is a child of
// the item of the nearest variation head above it, so a variation's item
// holds its moves in order followed by the heads of the fork that ends it.
//
// Items exist only for what was shown or opened: a variation's children are
// made when it is first opened (fetchMore) or when a node below it is
// revealed, never for the whole tree at once. Each item is a small record in
// its parent's child list; the node's treeItem points at it, and a model
// index carries the node itself, so indexes stay valid while lists grow.
//
// The tree changes under the model as the document reports it: call
// nodesRemovedBelow (kUpdateSubtreeChanging) before a deletion, nodesAdded
// (kUpdateNodeAdded) after an insertion and reveal (kUpdateAll,
// kUpdateSubtreeReplaced) for a node to show. A node destroyed
// while it still has an item (an edit reported to nobody) drops every item
// at once, so the model never refers to a destroyed node.
//
// The document must outlive the model, and only one model may show a
// document at a time (the items live in the nodes' treeItem).
class GameTreeModel : public QAbstractItemModel, private NodeDeletionObserver {
    Q_OBJECT
public:
    explicit GameTreeModel(const CBaseEditorDoc& document, QObject* parent = nullptr);
    ~GameTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The node of an item, or null for an invalid index.
    BaseNode* nodeAt(const QModelIndex& index) const;
    // The node's index; invalid while the node has no item.
    QModelIndex indexOf(const BaseNode* node) const;
    // Makes the items on the path from the root to node, each variation on
    // the way with all its children, and returns node's index (invalid for a
    // node outside the document's tree).
    QModelIndex reveal(const BaseNode* node);
    // Before the tree changes below node: drops the items of everything
    // below it and its own (the root keeps its item).
    void nodesRemovedBelow(const BaseNode* node);
    // After nodes were added below node: makes their items when node has one.
    void nodesAdded(const BaseNode* node);
    // Drops every item but an unopened "Root".
    void clear();
    // Records whether a variation's item is open; it decides the icon.
    void setOpen(const QModelIndex& index, bool open);
    // The items that exist now, "Root" included.
    long long itemCount() const { return itemCount_; }

private:
    // The size of the document's board, whose labels the item texts use.
    int boardSize() const;
    struct Children;
    struct Item {
        BaseNode* node = nullptr;
        // The variation head whose list holds this item; null for "Root".
        const BaseNode* parentNode = nullptr;
        // Null until the item's children are made.
        std::unique_ptr<Children> children;
        bool open = false;
    };
    struct Children {
        std::vector<Item> items;
        // Items at the end were dropped before a change below; the list may
        // lack what replaced them.
        bool stale = false;
    };

    void nodeDeleted(const BaseNode* node) override;

    static Item* itemOf(const BaseNode* node) { return static_cast<Item*>(node->treeItem); }
    Item* itemOf(const QModelIndex& index) const;
    QModelIndex indexOfItem(const Item* item) const;
    int rowOf(const Item* item) const;
    // Makes the complete child list of a variation's item that has none.
    void populate(const BaseNode* head);
    // Brings a made child list in line with the tree.
    void resync(const BaseNode* head);
    // Makes the rows from row from on those of the expected nodes.
    void syncRows(const BaseNode* head, std::size_t from, const std::vector<BaseNode*>& expected);
    void insertRows(const BaseNode* head, int at, const std::vector<BaseNode*>& nodes);
    void removeRows(const BaseNode* head, int first, int last);
    // Clears the treeItem of the item and of everything below it.
    void release(Item& item);
    // Whether every list from the item up to "Root" is complete.
    bool pathFresh(const Item* item) const;

    const CBaseEditorDoc& document_;
    std::array<QIcon, 4> icons_;
    Item root_;
    long long itemCount_ = 0;
};
