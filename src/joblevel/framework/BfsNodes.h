#pragma once

#include "joblevel/framework/BfsTag.h"
#include "record/GameTree.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace job_level::framework {

// The job-level data of editor nodes. The "BFS" tag in the node is what is
// kept; the numbers the search reads all the time (key, base key,
// symmetry) are parsed from it once and kept here while the node lives, with
// an index from keys to the nodes that carry them.
class BfsNodes : public NodeDeletionObserver {
public:
    struct Info {
        std::uint64_t key = 0;
        std::uint64_t baseKey = 0;
        int symmetry = 0;
    };

    BfsNodes();
    ~BfsNodes() override;
    BfsNodes(const BfsNodes&) = delete;
    BfsNodes& operator=(const BfsNodes&) = delete;

    // The node's numbers; null when it has no tag or its key is not a
    // number (such a tag is to be made anew).
    const Info* find(BaseNode* node);
    // The key of a node that has a tag; 0 otherwise.
    std::uint64_t key(BaseNode* node);
    // Writes tag into the node (its key must be a number).
    void store(BaseNode* node, const BfsTag& tag);
    // The node's tag as stored; the defaults when it has none.
    BfsTag tag(const BaseNode* node) const;
    void setValue(BaseNode* node, BfsTag::Value value, std::string text);

    // The node below parent (one of its child positions) that carries key.
    MoveNode* childWithKey(BaseNode* parent, std::uint64_t key);
    // Nodes known to carry key.
    std::vector<BaseNode*> nodesWithKey(std::uint64_t key) const;

    void nodeDeleted(const BaseNode* node) override;

private:
    void remember(BaseNode* node, const BfsTag& tag);
    void forget(const BaseNode* node);

    std::unordered_map<const BaseNode*, Info> infos_;
    std::unordered_multimap<std::uint64_t, BaseNode*> byKey_;
};

} // namespace job_level::framework
