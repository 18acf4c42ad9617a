#pragma once

#include "replay/ReplayEvent.h"
#include "replay/ReplayExpression.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BaseNode;

namespace job_level {

// A node's information as the search reports it: (label, value) pairs.
using NodeInformationList = std::vector<std::pair<std::string, std::string>>;

// The node under examination and its information, fetched from the search
// attached to the replay agent on first use and cached until the node changes.
class NodeManager {
public:
    BaseNode* node() const { return node_; }
    // Empties the cache.
    void setNode(BaseNode* node);
    // The value of the first pair with this label; "0" when there is no node
    // or no search to ask, "#null" when the search reports no such label.
    std::string information(const std::string& label);

private:
    BaseNode* node_ = nullptr;
    NodeInformationList cache_;
};

// Examines every node that a replayed job result adds to the tree with a
// condition expression. Enabled node listeners are owned by the node
// listener list (nodeListeners()); disabling one releases it.
class NodeListener : public ReplayEvent::Listener, public NodeManager {
public:
    ~NodeListener() override = default;

    void onEvent(const ReplayEventRecord& record) override;
    std::string getName() const override;
    // Subscribes to initialize, finalize, state changes and the new-node
    // event, and joins the node listener list.
    void enable() override;
    // Leaves the list, which may destroy the listener: nothing may follow.
    void disable() override;

    virtual void onInitialized() { }
    virtual void onModeChanged() { }
    virtual void onNodeExamined(BaseNode* /*node*/, bool /*matched*/) { }
    virtual void onFinalized() { disable(); }

    const ReplayExpression& expression() const { return *expression_; }

protected:
    // Fills the expression's variable table with the node variables.
    explicit NodeListener(std::shared_ptr<ReplayExpression> expression);

    std::shared_ptr<ReplayExpression> expression_;

private:
    void examine(BaseNode* node);
    void registerVariables();

    // The active document's current node, for the @-variables.
    NodeManager documentNode_;
};

// Pauses the replay at the first new node that matches, and moves the
// document there when the host's "Auto Chg.Node" is on.
class NodeFinder : public NodeListener {
public:
    static std::shared_ptr<NodeFinder> create(std::shared_ptr<ReplayExpression> expression);

    std::string getName() const override;
    void onNodeExamined(BaseNode* node, bool matched) override;

private:
    using NodeListener::NodeListener;
};

// Counts the new nodes that match and those that do not; when disabled
// after at least one match it shows the counts.
class NodeCounter : public NodeListener {
public:
    static std::shared_ptr<NodeCounter> create(std::shared_ptr<ReplayExpression> expression);

    std::string getName() const override;
    void enable() override;
    void disable() override;
    void onNodeExamined(BaseNode* node, bool matched) override;

    std::int32_t matchCount() const { return matchCount_; }
    std::int32_t skipCount() const { return skipCount_; }

private:
    using NodeListener::NodeListener;

    std::int32_t matchCount_ = 0;
    std::int32_t skipCount_ = 0;
};

// The enabled node listeners, which they own.
const std::vector<std::shared_ptr<NodeListener>>& nodeListeners();

// Compiles the text, makes a finder or a counter on it and enables it when
// the expression passes its acceptance test. False (and no listener) for a
// text that does not compile or does not evaluate; error, when given, then
// gets the reason.
bool createNodeListener(const std::string& text, char joiner, bool finder, std::string* error = nullptr);

} // namespace job_level
