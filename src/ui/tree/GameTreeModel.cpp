#include "ui/tree/GameTreeModel.h"

#include "document/BoardEditorDoc.h"
#include "ui/tree/TreeIcons.h"
#include "ui/tree/TreeItemText.h"

#include <algorithm>

namespace {

// The rows that follow node in its variation's list: for a move the rest of
// its line and then the heads of the fork that ends it, for a variation head
// the heads to its right.
std::vector<BaseNode*> followers(const BaseNode* node)
{
    std::vector<BaseNode*> nodes;
    BaseNode* next = node->isBranch() ? node->getRight() : node->down;
    for (; next && !next->isBranch(); next = next->down)
        nodes.push_back(next);
    for (; next; next = next->getRight())
        nodes.push_back(next);
    return nodes;
}

// The outline children of a variation head: the moves of its line, then the
// heads of the fork that ends it, left to right.
std::vector<BaseNode*> outlineChildren(const BaseNode* head)
{
    if (!head->down)
        return {};
    std::vector<BaseNode*> nodes {head->down};
    const std::vector<BaseNode*> rest = followers(head->down);
    nodes.insert(nodes.end(), rest.begin(), rest.end());
    return nodes;
}

} // namespace

GameTreeModel::GameTreeModel(const CBaseEditorDoc& document, QObject* parent)
    : QAbstractItemModel(parent)
    , document_(document)
    , icons_(makeTreeIcons())
{
    root_.node = document.root();
    root_.node->treeItem = &root_;
    itemCount_ = 1;
    addNodeDeletionObserver(this);
}

GameTreeModel::~GameTreeModel()
{
    removeNodeDeletionObserver(this);
    release(root_);
}

// --- the item model ---

GameTreeModel::Item* GameTreeModel::itemOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return itemOf(static_cast<const BaseNode*>(index.internalPointer()));
}

int GameTreeModel::rowOf(const Item* item) const
{
    if (!item->parentNode)
        return 0;
    const Item* parent = itemOf(item->parentNode);
    return static_cast<int>(item - parent->children->items.data());
}

QModelIndex GameTreeModel::indexOfItem(const Item* item) const
{
    return createIndex(rowOf(item), 0, item->node);
}

QModelIndex GameTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? indexOfItem(&root_) : QModelIndex();
    const Item* item = itemOf(parent);
    if (!item || !item->children || row >= static_cast<int>(item->children->items.size()))
        return {};
    return createIndex(row, 0, item->children->items[static_cast<std::size_t>(row)].node);
}

QModelIndex GameTreeModel::parent(const QModelIndex& child) const
{
    const Item* item = itemOf(child);
    if (!item || !item->parentNode)
        return {};
    return indexOfItem(itemOf(item->parentNode));
}

int GameTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return 1;
    const Item* item = itemOf(parent);
    if (!item || parent.column() != 0 || !item->children)
        return 0;
    return static_cast<int>(item->children->items.size());
}

int GameTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool GameTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return true;
    const Item* item = itemOf(parent);
    if (!item || parent.column() != 0 || !item->node->isBranch())
        return false;
    return item->children ? !item->children->items.empty() : item->node->down != nullptr;
}

bool GameTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Item* item = itemOf(parent);
    return item && parent.column() == 0 && item->node->isBranch() && !item->children && item->node->down;
}

void GameTreeModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        populate(itemOf(parent)->node);
}

QVariant GameTreeModel::data(const QModelIndex& index, int role) const
{
    const Item* item = itemOf(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return treeItemText(item->node, document_.codePage(), boardSize());
    case Qt::DecorationRole:
        return icons_.at(static_cast<std::size_t>(treeItemIcon(item->node, item->open)));
    default:
        return {};
    }
}

Qt::ItemFlags GameTreeModel::flags(const QModelIndex& index) const
{
    if (!itemOf(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- nodes and items ---

BaseNode* GameTreeModel::nodeAt(const QModelIndex& index) const
{
    const Item* item = itemOf(index);
    return item ? item->node : nullptr;
}

QModelIndex GameTreeModel::indexOf(const BaseNode* node) const
{
    const Item* item = node ? itemOf(node) : nullptr;
    return item ? indexOfItem(item) : QModelIndex();
}

bool GameTreeModel::pathFresh(const Item* item) const
{
    for (const Item* it = item; it->parentNode; it = itemOf(it->parentNode))
        if (itemOf(it->parentNode)->children->stale)
            return false;
    return true;
}

QModelIndex GameTreeModel::reveal(const BaseNode* node)
{
    if (!node)
        return {};
    if (const Item* item = itemOf(node); item && pathFresh(item))
        return indexOfItem(item);
    // The variation heads from the root down to node (node itself when it
    // is one); each holds the item of the next, the last holds node's.
    std::vector<const BaseNode*> heads;
    for (const BaseNode* p = node; p; p = p->up)
        if (p->isBranch())
            heads.push_back(p);
    if (heads.empty() || heads.back() != document_.root())
        return {};
    std::reverse(heads.begin(), heads.end());
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const BaseNode* head = heads[i];
        const BaseNode* next = i + 1 < heads.size() ? heads[i + 1] : node;
        if (next == head)
            break;
        const Item* item = itemOf(head);
        if (!item)
            return {};
        if (!item->children)
            populate(head);
        else if (item->children->stale)
            resync(head);
        if (!itemOf(next))
            resync(head);
        if (!itemOf(next))
            return {};
    }
    return indexOf(node);
}

void GameTreeModel::populate(const BaseNode* head)
{
    Item* item = itemOf(head);
    if (!item || item->children)
        return;
    std::vector<BaseNode*> nodes = outlineChildren(head);
    item->children = std::make_unique<Children>();
    if (!nodes.empty())
        insertRows(head, 0, nodes);
}

void GameTreeModel::resync(const BaseNode* head)
{
    syncRows(head, 0, outlineChildren(head));
}

void GameTreeModel::syncRows(const BaseNode* head, std::size_t from, const std::vector<BaseNode*>& expected)
{
    const Item* item = itemOf(head);
    if (!item || !item->children)
        return;
    const std::vector<Item>& items = item->children->items;
    from = std::min(from, items.size());
    // Keep the longest common head and tail of the rows; replace the middle.
    std::size_t prefix = 0;
    while (from + prefix < items.size() && prefix < expected.size()
        && items[from + prefix].node == expected[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < items.size() - from - prefix && suffix < expected.size() - prefix
        && items[items.size() - 1 - suffix].node == expected[expected.size() - 1 - suffix])
        ++suffix;
    const int first = static_cast<int>(from + prefix);
    if (items.size() > from + prefix + suffix)
        removeRows(head, first, static_cast<int>(items.size() - suffix) - 1);
    if (expected.size() > prefix + suffix)
        insertRows(head, first,
            std::vector<BaseNode*>(expected.begin() + static_cast<std::ptrdiff_t>(prefix),
                expected.end() - static_cast<std::ptrdiff_t>(suffix)));
    if (Item* updated = itemOf(head); updated && updated->children)
        updated->children->stale = false;
}

void GameTreeModel::insertRows(const BaseNode* head, int at, const std::vector<BaseNode*>& nodes)
{
    // A node that still has an item elsewhere moved in an edit that was not
    // reported; its old item goes first. That may move head's own item, so
    // it is looked up only afterwards.
    for (BaseNode* node : nodes) {
        if (const Item* old = itemOf(node)) {
            const int row = rowOf(old);
            removeRows(old->parentNode, row, row);
        }
    }
    Item* item = itemOf(head);
    if (!item || !item->children)
        return;
    std::vector<Item>& items = item->children->items;
    at = std::min(at, static_cast<int>(items.size()));
    const int count = static_cast<int>(nodes.size());
    beginInsertRows(indexOfItem(item), at, at + count - 1);
    std::vector<Item> fresh(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        fresh[i].node = nodes[i];
        fresh[i].parentNode = head;
    }
    const Item* before = items.data();
    items.insert(
        items.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    // Items at and after the insertion point moved (all of them when the
    // list was reallocated): point their nodes at their new places.
    for (std::size_t k = items.data() == before ? static_cast<std::size_t>(at) : 0; k < items.size(); ++k)
        items[k].node->treeItem = &items[k];
    itemCount_ += count;
    endInsertRows();
}

void GameTreeModel::removeRows(const BaseNode* head, int first, int last)
{
    Item* item = itemOf(head);
    if (!item || !item->children || first > last)
        return;
    beginRemoveRows(indexOfItem(item), first, last);
    std::vector<Item>& items = item->children->items;
    for (int row = first; row <= last; ++row)
        release(items[static_cast<std::size_t>(row)]);
    items.erase(items.begin() + first, items.begin() + last + 1);
    for (std::size_t k = static_cast<std::size_t>(first); k < items.size(); ++k)
        items[k].node->treeItem = &items[k];
    endRemoveRows();
}

void GameTreeModel::release(Item& item)
{
    // Without recursion: variations may nest thousands deep.
    item.node->treeItem = nullptr;
    --itemCount_;
    std::vector<std::unique_ptr<Children>> pending;
    if (item.children)
        pending.push_back(std::move(item.children));
    item.open = false;
    while (!pending.empty()) {
        std::unique_ptr<Children> list = std::move(pending.back());
        pending.pop_back();
        for (Item& child : list->items) {
            child.node->treeItem = nullptr;
            --itemCount_;
            if (child.children)
                pending.push_back(std::move(child.children));
        }
    }
}

void GameTreeModel::nodesRemovedBelow(const BaseNode* node)
{
    Item* item = node ? itemOf(node) : nullptr;
    if (!item)
        return;
    if (!item->parentNode) {
        if (item->children && !item->children->items.empty())
            removeRows(node, 0, static_cast<int>(item->children->items.size()) - 1);
        if (item->children)
            item->children->stale = true;
        return;
    }
    const BaseNode* head = item->parentNode;
    const int row = rowOf(item);
    // A variation head takes its own subtree; a move also the rest of its
    // line and the fork that ends it, which follow it in the list.
    const int last = node->isBranch() ? row : static_cast<int>(itemOf(head)->children->items.size()) - 1;
    removeRows(head, row, last);
    itemOf(head)->children->stale = true;
}

void GameTreeModel::nodesAdded(const BaseNode* node)
{
    const Item* item = node ? itemOf(node) : nullptr;
    if (!item)
        return;
    const BaseNode* head = item->parentNode;
    if (node->isBranch()) {
        if (item->children)
            resync(node);
        else
            populate(node);
    }
    // Below a move the new nodes join its variation's list after it; next
    // to a variation head (a new variation at its fork) they join its
    // parent's list after it. The rows before node stay as they are.
    if (const Item* now = itemOf(node); head && now)
        syncRows(head, static_cast<std::size_t>(rowOf(now)) + 1, followers(node));
}

void GameTreeModel::clear()
{
    beginResetModel();
    release(root_);
    root_.node->treeItem = &root_;
    ++itemCount_;
    endResetModel();
}

void GameTreeModel::setOpen(const QModelIndex& index, bool open)
{
    Item* item = itemOf(index);
    if (!item || item->open == open)
        return;
    item->open = open;
    emit dataChanged(index, index, {Qt::DecorationRole});
}

void GameTreeModel::nodeDeleted(const BaseNode* node)
{
    // Every item is dropped while all itemed nodes are still alive: this is
    // the first of them to go, since each one drops the rest.
    if (node->treeItem)
        clear();
}

int GameTreeModel::boardSize() const
{
    const auto* boardDocument = dynamic_cast<const BoardEditorDoc*>(&document_);
    return boardDocument ? boardDocument->board().getHeight() : 19;
}
