/*
 * Runs the search and count commands for logic expressions on a document. Each command first
 * compiles the text into expression_, with the current node or the root as reference, and on
 * failure shows the compiler's message with an offer to open the instructions. A plain expression
 * is tested node by node in preorder, starting beside the current node, with an offer to wrap
 * round once an end of the tree is reached. An expression with an iterator is instead searched
 * through an index of nodes grouped by the iterator's value. Divisions by zero counted by
 * expression_ are reported only when a search ends without a hit, or after a count.
 */
#include "document/expression/LogicExpressionSearch.h"

#include "base/Numbers.h"
#include "document/CBaseEditorDoc.h"
#include "document/Preorder.h"

#include <algorithm>

namespace {

constexpr const char* kSearchCaption = "SearchLogicExpression";
constexpr const char* kCountCaption = "Search LogicExpression";

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    // The search resumes after the inserted text, so a replacement that contains from (replacing
    // "1" by "11", say) does not match again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

LogicExpressionSearch::LogicExpressionSearch(CBaseEditorDoc& document)
    : document_(document)
{
}

bool LogicExpressionSearch::compileFor(std::string_view text, const BaseNode& reference, const char* caption)
{
    if (expression_.compile(text, reference, document_.codePage()))
        return true;
    // Whatever the user answers, the command stops. Ok also opens the instructions, provided the
    // document has a host.
    const MessageAnswer answer = document_.askWithDefault(caption,
        expression_.message() + "\nDo you want to see Search LogicExpreesion Instructions?",
        MessageButtons::OkCancel, MessageIcon::Warning, MessageAnswer::Cancel);
    if (answer == MessageAnswer::Ok && document_.host())
        document_.host()->showSearchInstructions();
    return false;
}

void LogicExpressionSearch::reportDivisionsByZero(const char* caption)
{
    if (expression_.divisionsByZero() == 0)
        return;
    document_.ask(caption,
        "Division by zero in the expression at " + formatInt(expression_.divisionsByZero())
            + " nodes; those nodes do not match.",
        MessageButtons::Ok, MessageIcon::Warning);
}

BaseNode* LogicExpressionSearch::scan(BaseNode* node, bool forward)
{
    // The scan includes the start node and walks preorder until the traversal returns null.
    for (; node; node = forward ? preorderNext(node) : preorderPrevious(node))
        if (expression_.evaluate(*node))
            return node;
    return nullptr;
}

LogicExpressionSearch::Outcome LogicExpressionSearch::searchExpression(std::string_view text, bool forward)
{
    BaseNode* current = document_.current();
    // The first field of the outcome is false only when a search ends with no hit. A failed
    // compile, a found node and a declined wrap all return true.
    if (!compileFor(text, *current, kSearchCaption))
        return {true, std::nullopt};
    if (expression_.hasIterator()) {
        // On a hit, the iterator search returns the expression rewritten with the hit's number.
        // This mode never offers to wrap round.
        if (auto nextText = iteratorSearch(text, forward))
            return {true, std::move(nextText)};
        reportDivisionsByZero(kSearchCaption);
        return {false, std::nullopt};
    }
    // Starting next to the current node keeps the current node from matching again.
    if (BaseNode* found = scan(forward ? preorderNext(current) : preorderPrevious(current), forward)) {
        document_.goToNode(found, true, true);
        return {true, std::nullopt};
    }
    const char* question = forward
        ? "Search to the tree tail.\nDo you want to search tree again from the tree root?"
        : "Search to the tree root.\nDo you want to search tree again from the tree tail?";
    if (document_.askWithDefault(
            kSearchCaption, question, MessageButtons::OkCancel, MessageIcon::Question, MessageAnswer::Ok)
        != MessageAnswer::Ok)
        return {true, std::nullopt};
    BranchNode* root = document_.root();
    // The wrapped scan covers the whole tree, including the part already searched and the current
    // node.
    if (BaseNode* found = scan(forward ? root : preorderLast(root), forward)) {
        document_.goToNode(found, true, true);
        return {true, std::nullopt};
    }
    reportDivisionsByZero(kSearchCaption);
    return {false, std::nullopt};
}

std::map<std::int64_t, std::vector<BaseNode*>> LogicExpressionSearch::iteratorIndex() const
{
    // Keys are kept in ascending order, each vector lists its nodes in preorder, and nodes for
    // which the iterator yields no value are left out.
    std::map<std::int64_t, std::vector<BaseNode*>> index;
    const OperationalIteratorFunction& iterator = *expression_.iterator();
    for (BaseNode* node = document_.root(); node; node = preorderNext(node))
        if (const auto value = iterator.valueOf(*node))
            index[*value].push_back(node);
    return index;
}

std::optional<std::string> LogicExpressionSearch::iteratorSearch(std::string_view text, bool forward)
{
    OperationalIteratorFunction& iterator = *expression_.iterator();
    const std::int64_t number = iterator.number();
    BaseNode* current = document_.current();
    const auto index = iteratorIndex();
    if (forward) {
        // The group whose number equals the iterator's is searched only after the current node,
        // and is skipped when the current node is not in it. Higher numbers are searched whole.
        // With {1:[a,b], 3:[c]}, number 3 and current c, nothing follows c, so the result is
        // empty.
        for (auto entry = index.lower_bound(number); entry != index.end(); ++entry) {
            const std::vector<BaseNode*>& nodes = entry->second;
            std::size_t from = 0;
            if (entry->first == number) {
                const auto at = std::find(nodes.begin(), nodes.end(), current);
                if (at == nodes.end())
                    continue;
                from = static_cast<std::size_t>(at - nodes.begin()) + 1;
            }
            // The number is set before each group is evaluated, so each node is tested with its
            // own group's number.
            iterator.setNumber(entry->first);
            for (std::size_t i = from; i < nodes.size(); ++i) {
                if (expression_.evaluate(*nodes[i]))
                    return showHit(nodes[i], entry->first, text);
            }
        }
        return std::nullopt;
    }
    // upper_bound followed by a decrement visits the groups with number at most the iterator's,
    // largest first. In the example above, the group for 3 holds nothing before c, so b and then a
    // are tested in the group for 1.
    for (auto entry = index.upper_bound(number); entry != index.begin();) {
        --entry;
        const std::vector<BaseNode*>& nodes = entry->second;
        std::size_t to = nodes.size();
        if (entry->first == number) {
            const auto at = std::find(nodes.begin(), nodes.end(), current);
            if (at == nodes.end())
                continue;
            to = static_cast<std::size_t>(at - nodes.begin());
        }
        iterator.setNumber(entry->first);
        // Counts down from to-1 to 0; when to is 0, nothing is tested.
        for (std::size_t i = to; i-- > 0;) {
            if (expression_.evaluate(*nodes[i]))
                return showHit(nodes[i], entry->first, text);
        }
    }
    return std::nullopt;
}

std::string LogicExpressionSearch::showHit(BaseNode* node, std::int64_t number, std::string_view text)
{
    document_.goToNode(node, true, true);
    const OperationalIteratorFunction& iterator = *expression_.iterator();
    // Every occurrence of the iterator as written is replaced by the same iterator with the hit's
    // number, and the caller receives that text for the next search.
    return replaceAll(std::string(text), iterator.iteratorText(iterator.writtenNumber()),
        iterator.iteratorText(formatInt(number)));
}

std::int64_t LogicExpressionSearch::countExpression(std::string_view text)
{
    BranchNode* root = document_.root();
    // The count compiles against the root, which gives the number of any iterator written without
    // one.
    if (!compileFor(text, *root, kCountCaption))
        return -1;
    // Iterator expressions are rejected here, so the count below evaluates each node independently
    // of any number.
    if (expression_.hasIterator()) {
        document_.ask(kCountCaption, "Iterator Function Can't use count node!", MessageButtons::Ok,
            MessageIcon::Warning);
        return -1;
    }
    std::int64_t count = 0;
    for (BaseNode* node = root; node; node = preorderNext(node))
        if (expression_.evaluate(*node))
            ++count;
    // Divisions by zero are reported after the full count; -1 is returned only when the command is
    // refused.
    reportDivisionsByZero(kCountCaption);
    return count;
}
