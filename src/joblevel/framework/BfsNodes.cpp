/*
 * Parses each node's BFS tag once into a cache of numbers, filled lazily by find and refreshed by
 * store, with a multimap from keys to nodes. remember and forget always change both maps together.
 * The deletion-observer hook drops a node's entries when the editor deletes it, so no deleted node
 * stays indexed.
 */
#include "joblevel/framework/BfsNodes.h"

#include "joblevel/framework/TreeLinks.h"

#include <algorithm>

namespace job_level::framework {

BfsNodes::BfsNodes()
{
    // Registered so that nodeDeleted can drop the entries of deleted nodes; the destructor
    // unregisters it.
    addNodeDeletionObserver(this);
}

BfsNodes::~BfsNodes()
{
    removeNodeDeletionObserver(this);
}

const BfsNodes::Info* BfsNodes::find(BaseNode* node)
{
    if (!node)
        return nullptr;
    auto found = infos_.find(node);
    if (found != infos_.end())
        return &found->second;
    // Not cached yet, so the tag is parsed. A tag whose key does not parse is never cached, so it
    // is parsed again on every call.
    std::optional<BfsTag> tag = BfsTag::read(node);
    if (!tag || !tag->key())
        return nullptr;
    remember(node, *tag);
    return &infos_.at(node);
}

std::uint64_t BfsNodes::key(BaseNode* node)
{
    const Info* info = find(node);
    return info ? info->key : 0;
}

void BfsNodes::store(BaseNode* node, const BfsTag& tag)
{
    tag.write(node);
    // Forgetting first means a changed key leaves no stale byKey_ entry. A tag whose key does not
    // parse leaves the node unindexed.
    forget(node);
    if (tag.key())
        remember(node, tag);
}

BfsTag BfsNodes::tag(const BaseNode* node) const
{
    return BfsTag::read(node).value_or(BfsTag {});
}

void BfsNodes::setValue(BaseNode* node, BfsTag::Value value, std::string text)
{
    BfsTag changed = tag(node);
    changed.values[value] = std::move(text);
    store(node, changed);
}

MoveNode* BfsNodes::childWithKey(BaseNode* parent, std::uint64_t key)
{
    for (MoveNode* child : childPositions(parent)) {
        const Info* info = find(child);
        if (info && info->key == key)
            return child;
    }
    return nullptr;
}

std::vector<BaseNode*> BfsNodes::nodesWithKey(std::uint64_t key) const
{
    std::vector<BaseNode*> nodes;
    auto [first, last] = byKey_.equal_range(key);
    for (auto it = first; it != last; ++it)
        nodes.push_back(it->second);
    return nodes;
}

void BfsNodes::remember(BaseNode* node, const BfsTag& tag)
{
    Info info;
    info.key = *tag.key();
    // A missing base key falls back to the key itself; a missing or out-of-range symmetry falls
    // back to 0.
    info.baseKey = tag.baseKey().value_or(info.key);
    info.symmetry = tag.symmetry().value_or(0);
    infos_[node] = info;
    byKey_.emplace(info.key, node);
}

void BfsNodes::forget(const BaseNode* node)
{
    auto found = infos_.find(node);
    if (found == infos_.end())
        return;
    auto [first, last] = byKey_.equal_range(found->second.key);
    // Several nodes may share a key, so only this node's entry is erased.
    for (auto it = first; it != last; ++it) {
        if (it->second == node) {
            byKey_.erase(it);
            break;
        }
    }
    infos_.erase(found);
}

void BfsNodes::nodeDeleted(const BaseNode* node)
{
    forget(node);
}

} // namespace job_level::framework
