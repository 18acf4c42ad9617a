/*
 * Runs condition expressions over each node the search adds during a run. A static list owns the
 * enabled listeners. enable subscribes to events and joins the list, and on each new-node event
 * examine sets the node, evaluates the expression and passes the result to onNodeExamined.
 * NodeFinder pauses at the first match and disables itself; NodeCounter counts matches and misses
 * and reports them when disabled. The $-variables read the examined node and the @-variables read
 * the document's current node, both through NodeManager, which caches what the agent's information
 * source returns.
 */
#include "replay/NodeListener.h"

#include "base/Numbers.h"
#include "document/CBaseEditorDoc.h"
#include "record/Node.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"
#include "replay/ReplayHost.h"

#include <algorithm>
#include <stdexcept>

namespace job_level {

namespace {

std::vector<std::shared_ptr<NodeListener>>& listenerList()
{
    // Holds the owning references; removal from it can destroy a listener.
    static std::vector<std::shared_ptr<NodeListener>> list;
    return list;
}

std::string lowerCased(std::string text)
{
    // Changes ASCII letters only.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string winnerOf(const std::string& value)
{
    std::string lower = lowerCased(value);
    // "black" is checked first, so a value holding both words reads as black; "White wins" gives
    // "white".
    if (lower.find("black") != std::string::npos)
        return "black";
    if (lower.find("white") != std::string::npos)
        return "white";
    return "unknown";
}

std::string colorOf(const BaseNode* node)
{
    if (!node || !node->isMove())
        return "unknown";
    std::int32_t color = static_cast<const MoveNode*>(node)->color;
    return color == 0 ? "black" : color == 1 ? "white" : "unknown";
}

std::string typeOf(const BaseNode* node)
{
    if (!node || !node->isMove())
        return "unknown";
    // The move type as decimal text.
    return formatInt(static_cast<const MoveNode*>(node)->type);
}

BaseNode* documentCurrentNode()
{
    CBaseEditorDoc* document = replayAgent().document();
    return document ? document->current() : nullptr;
}

} // namespace

void NodeManager::setNode(BaseNode* node)
{
    // Clears the cache even when the node is the same, so the next lookup asks the source again.
    node_ = node;
    cache_.clear();
}

std::string NodeManager::information(const std::string& label)
{
    // An empty cache means fetch. A source that returns no pairs is asked again on every call, and
    // each such call ends in "#null".
    if (cache_.empty()) {
        const auto& source = replayAgent().nodeInformationSource();
        // Returns "0" without caching, so a source attached later is used at once.
        if (!node_ || !source)
            return "0";
        cache_ = source(node_);
    }
    for (const auto& [name, value] : cache_) {
        if (name == label)
            return value;
    }
    // The same text is registered as a variable in registerVariables, and its getter throws.
    return "#null";
}

NodeListener::NodeListener(std::shared_ptr<ReplayExpression> expression)
    : expression_(std::move(expression))
{
    // The getters capture this, so they are valid only while this listener lives.
    registerVariables();
}

void NodeListener::registerVariables()
{
    ReplayExpression& expression = *expression_;
    // Makes a getter that ignores its argument and reads the label from the examined node through
    // the NodeManager base.
    auto examined = [this](const std::string& label) {
        return [this, label](const std::string&) { return information(label); };
    };
    auto current = [this](const std::string& label) {
        return [this, label](const std::string&) {
            // Resets the node on every read, which also empties the cache, so each @-variable read
            // fetches fresh information.
            documentNode_.setNode(documentCurrentNode());
            return documentNode_.information(label);
        };
    };
    // Each alias gets both prefixes: "proof" and "pn" yield $proof, @proof, $pn and @pn, all
    // reading "Proof #".
    const std::pair<std::vector<const char*>, const char*> informationVariables[] = {
        {{"winrate"}, "Win Rate"},
        {{"proof", "pn"}, "Proof #"},
        {{"disproof", "dn"}, "Disproof #"},
        {{"hashkey", "hash"}, "Hashkey"},
    };
    for (const auto& [names, label] : informationVariables) {
        for (const char* name : names) {
            expression.addVariable(std::string("$") + name, examined(label));
            expression.addVariable(std::string("@") + name, current(label));
        }
    }
    for (const char* name : {"winvalue", "win"}) {
        expression.addVariable(std::string("$") + name,
            [this](const std::string&) { return winnerOf(information("Win Value")); });
        expression.addVariable(std::string("@") + name, [this](const std::string&) {
            documentNode_.setNode(documentCurrentNode());
            return winnerOf(documentNode_.information("Win Value"));
        });
    }
    // Visits have only $ forms; there is no @visits.
    for (const char* name : {"$visits", "$visit"})
        expression.addVariable(name, examined("Visits#"));
    // Color and type come from the node itself, not from the information source.
    expression.addVariable("$color", [this](const std::string&) { return colorOf(node()); });
    expression.addVariable("@color", [](const std::string&) { return colorOf(documentCurrentNode()); });
    expression.addVariable("$type", [this](const std::string&) { return typeOf(node()); });
    expression.addVariable("@type", [](const std::string&) { return typeOf(documentCurrentNode()); });
    // Throws std::invalid_argument, a std::logic_error, which examine catches.
    expression.addVariable(
        "#null", [](const std::string&) -> std::string { throw std::invalid_argument("#null"); });
}

std::string NodeListener::getName() const
{
    return "General NodeListener";
}

void NodeListener::enable()
{
    // Disabling first may release the list's reference to this listener.
    auto self = std::static_pointer_cast<NodeListener>(shared_from_this());
    // Clears earlier subscriptions so a second enable does not subscribe twice.
    disable();
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kAgentInitialize));
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kAgentFinalize));
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kAgentStateChange));
    ReplayEvent::subscribe(*this, event_code::lowByte(event_code::kAlgorithmNewNode));
    auto& list = listenerList();
    // Joins the list only once, keyed by pointer. The list's reference is what owns the listener.
    if (std::find(list.begin(), list.end(), self) == list.end())
        list.push_back(std::move(self));
}

void NodeListener::disable()
{
    ReplayEvent::unsubscribeAll(*this);
    // Matches by raw pointer; if the list held the last reference, the object is destroyed inside
    // this call.
    std::erase_if(listenerList(), [this](const auto& listener) { return listener.get() == this; });
}

void NodeListener::onEvent(const ReplayEventRecord& record)
{
    switch (record.code & 0xFFFF) {
    case event_code::kAgentInitialize:
        onInitialized();
        return;
    case event_code::kAgentFinalize:
        onFinalized();
        return;
    case event_code::kAgentStateChange:
        onModeChanged();
        return;
    case event_code::kAlgorithmNewNode:
        // A new-node event without a node is ignored.
        if (record.newNode)
            examine(record.newNode);
        return;
    default:
        return;
    }
}

void NodeListener::examine(BaseNode* node)
{
    // Setting the node empties the cache, so $-variables fetch this node's information.
    setNode(node);
    bool matched = false;
    try {
        matched = expression_->matches();
    } catch (const std::logic_error& error) {
        // A condition that cannot be evaluated on this node pauses the
        // replay here and removes the listener, instead of failing again on
        // every following node.
        replayLog(kLevelError) << getName() << ": " << error.what() << ", replay paused";
        replayAgent().setRunnable(false);
        disable();
        return;
    }
    // Reached only when evaluation did not throw.
    onNodeExamined(node, matched);
}

std::shared_ptr<NodeFinder> NodeFinder::create(std::shared_ptr<ReplayExpression> expression)
{
    return std::shared_ptr<NodeFinder>(new NodeFinder(std::move(expression)));
}

std::string NodeFinder::getName() const
{
    return "NodeFinder$" + expression_->text();
}

void NodeFinder::onNodeExamined(BaseNode* node, bool matched)
{
    if (!matched)
        return;
    ReplayHost* host = replayHost();
    CBaseEditorDoc* document = replayAgent().document();
    // The document moves only with a host, its auto-change option on and an open document; the
    // pause and disable happen either way.
    if (host && host->autoChangeNode() && document)
        document->goToNode(node, true, true);
    replayAgent().setRunnable(false);
    // May destroy this object; examine and onEvent do nothing with it afterwards.
    disable();
}

std::shared_ptr<NodeCounter> NodeCounter::create(std::shared_ptr<ReplayExpression> expression)
{
    return std::shared_ptr<NodeCounter>(new NodeCounter(std::move(expression)));
}

std::string NodeCounter::getName() const
{
    return "NodeCounter$" + expression_->text();
}

void NodeCounter::enable()
{
    // Counts reset after the base enable, so re-enabling starts from zero.
    NodeListener::enable();
    matchCount_ = 0;
    skipCount_ = 0;
}

void NodeCounter::disable()
{
    // Leaving the list may release the last owner; keep this object until done.
    std::shared_ptr<Listener> keepAlive = weak_from_this().lock();
    NodeListener::disable();
    // With no match, no message is shown and skipCount_ keeps its value; 0 matches and 5 skips
    // stay until the next enable.
    if (matchCount_ == 0)
        return;
    std::string text = "Node Count\r\n" + expression_->text() + "\r\nTotal: " + formatInt(matchCount_)
        + "\r\nSkip:  " + formatInt(skipCount_);
    // Reset before the message, so a later disable, for example from onFinalized, shows nothing
    // again.
    matchCount_ = 0;
    skipCount_ = 0;
    showReplayMessage("NodeCounter", text, MessageButtons::Ok, MessageIcon::Information);
}

void NodeCounter::onNodeExamined(BaseNode*, bool matched)
{
    if (matched)
        ++matchCount_;
    else
        ++skipCount_;
}

const std::vector<std::shared_ptr<NodeListener>>& nodeListeners()
{
    return listenerList();
}

bool createNodeListener(const std::string& text, char joiner, bool finder, std::string* error)
{
    auto expression = std::make_shared<ReplayExpression>();
    try {
        // A text that does not compile throws std::invalid_argument here.
        expression->prepare(text, joiner);
    } catch (const std::invalid_argument& failure) {
        if (error)
            *error = failure.what();
        return false;
    }
    std::shared_ptr<NodeListener> listener;
    if (finder)
        listener = NodeFinder::create(expression);
    else
        listener = NodeCounter::create(expression);
    // The listener exists before the test so its constructor has already registered the node
    // variables the expression needs. On failure it is never enabled and is released when this
    // function returns.
    if (!expression->tryEvaluate(error))
        return false;
    // Joining the list hands ownership to it.
    listener->enable();
    return true;
}

} // namespace job_level
