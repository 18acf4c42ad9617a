/*
 * Grows a simulation log into the document's game tree and answers the viewer's commands. open
 * reads the header lines (board size, agent, declared tags, played moves), starts the document
 * over and records the byte offset where the simulation lines begin. insertSimulations then reads
 * batches from that offset: for each line, addSimulation counts one visit along the selected path
 * and hangs a fresh end node below it, chained to the previous one. Node additions are queued in
 * grownParents_ and sent to the views by finishGrowing after each batch. The navigation commands
 * rank nodes by their GoSimulationData counters, and nodeDeleted clears or relinks every stored
 * node pointer before a node goes.
 */
#include "document/simulation/GoSimulationLogViewer.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "document/CommandIds.h"
#include "document/DocumentCommands.h"
#include "document/GoEditorDoc.h"
#include "document/Preorder.h"
#include "document/simulation/GoSimulationData.h"
#include "document/simulation/SimulationLogFile.h"
#include "document/simulation/SimulationNavigation.h"
#include "record/TagTable.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Simulation numbers above this are not taken by the "ID" searches.
constexpr std::int32_t kLargestSearchedId = 536870912;
// Letter-number points name columns A-Z without I.
constexpr int kLargestLogBoard = 25;

// Labels that begin the lines statisticsBlock writes; withoutStatistics uses them to find the old
// block so it can be stripped before a new one is written.
constexpr std::string_view kStatisticsPrefixes[] = {"ID:", "First visit ID:", "Win/Visit:", "_ "};

// One more than the parent's own move number when the parent is a move, otherwise one more than
// the move nearestMoveAbove returns, and 1 when there is none.
int moveNumberBelow(const BaseNode* parent)
{
    const MoveNode* above
        = parent->isMove() ? static_cast<const MoveNode*>(parent) : nearestMoveAbove(parent);
    return above ? above->moveNumber + 1 : 1;
}

// The colour of the nearest move at or above node that has a stone, or -1.
int colourAbove(const BaseNode* node)
{
    for (const BaseNode* n = node; n; n = n->up)
        if (n->isMove() && static_cast<const MoveNode*>(n)->hasStone)
            return static_cast<const MoveNode*>(n)->color;
    return -1;
}

// The comment without the statistics block at its start: whole lines
// ("\r\n" included) that begin with one of the block's labels.
std::string_view withoutStatistics(std::string_view comment)
{
    // The block ends at the first line without a label, or at a last line with no "\r\n" after it,
    // which is kept as text. E.g. "ID: 5, SimRes: W\r\nnote" gives "note".
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = comment.find("\r\n", start);
        if (end == std::string_view::npos)
            break;
        const std::string_view line = comment.substr(start, end - start);
        const bool statistics = std::any_of(std::begin(kStatisticsPrefixes), std::end(kStatisticsPrefixes),
            [&](std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; });
        if (!statistics)
            break;
        start = end + 2;
    }
    return comment.substr(start);
}

// The end of node's subtree in preorder (node and everything below it).
BaseNode* subtreeEnd(BaseNode* node)
{
    // preorderNext of the subtree's last node is the first node after the subtree, used as the
    // exclusive bound of the preorder loops below.
    return preorderNext(preorderLast(node));
}

} // namespace

GoSimulationLogViewer::GoSimulationLogViewer(GoEditorDoc& document)
    : document_(document)
{
    // Observing deletions for the viewer's whole life lets nodeDeleted clear the raw node pointers
    // it holds.
    addNodeDeletionObserver(this);
}

GoSimulationLogViewer::~GoSimulationLogViewer()
{
    removeNodeDeletionObserver(this);
}

int GoSimulationLogViewer::boardSize() const
{
    return document_.goBoard().getWidth();
}

void GoSimulationLogViewer::registerCommands(DocumentCommands& commands)
{
    using namespace CommandId;
    // Every command gets isOpen as its enabled test; the lambdas capture this, so the viewer must
    // outlive the command table's use of them.
    auto open = [this] { return isOpen(); };
    auto add = [&](int id, DocumentCommands::Run run) { commands.add(id, std::move(run), open); };
    add(kInsertOneSimulation, [this] { insertSimulations(1); });
    add(kInsertTenSimulations, [this] { insertSimulations(10); });
    add(kInsertHundredSimulations, [this] { insertSimulations(100); });
    add(kInsertThousandSimulations, [this] { insertSimulations(1000); });
    // Even the largest batch is a fixed count; insertSimulations stops earlier when the file ends.
    add(kInsertMaximumSimulations, [this] { insertSimulations(1048576); });
    add(kDeleteOneSimulation, [] {});
    add(kExpandSimulation, [this] { expandSimulation(); });
    add(kShowSelectionProcess, [this] { showSelectionProcess(); });
    add(kMostVisitedChild, [this] { goToChild(Value::Visits, true); });
    add(kNextVisitSibling, [this] { goToSibling(Value::Visits, true); });
    add(kPreviousVisitSibling, [this] { goToSibling(Value::Visits, false); });
    add(kBestWinRateChild, [this] { goToChild(Value::WinRate, true); });
    add(kNextWinRateSibling, [this] { goToSibling(Value::WinRate, true); });
    add(kPreviousWinRateSibling, [this] { goToSibling(Value::WinRate, false); });
    add(kWorstWinRateChild, [this] { goToChild(Value::WinRate, false); });
    // The simulation-number commands pass the opposite flags from the visit commands, so ordering
    // by number runs the other way from ordering by visits.
    add(kFirstIdChild, [this] { goToChild(Value::FirstSimulation, false); });
    add(kNextIdSibling, [this] { goToSibling(Value::FirstSimulation, false); });
    add(kPreviousIdSibling, [this] { goToSibling(Value::FirstSimulation, true); });
    add(kLastIdDescendant, [this] { goToLastIdDescendant(); });
    add(kReturnToSimulation, [this] { returnToSimulation(); });
    add(kMarkSimulationRoot, [this] { markRoot(); });
    add(kNextIdUnderRoot, [this] { goToIdUnderRoot(true); });
    add(kPreviousIdUnderRoot, [this] { goToIdUnderRoot(false); });
    add(kNextSimulation, [this] { goToNeighbourSimulation(true); });
    add(kPreviousSimulation, [this] { goToNeighbourSimulation(false); });
}

bool GoSimulationLogViewer::open(const std::filesystem::path& path)
{
    SimulationLogFile file;
    if (!file.open(path)) {
        debugConsole() << "File Open fail.\n";
        return false;
    }
    std::vector<std::string> header;
    std::int64_t firstSimulation = 0;
    // The position is taken before each read, so when a line is rejected or the file ends,
    // firstSimulation holds the offset of that first non-header line.
    for (std::string line;;) {
        firstSimulation = file.position();
        if (file.readLine(line) != SimulationLogFile::Read::Line || !classifyHeaderLine(line))
            break;
        header.push_back(line);
    }
    // A refused newDocument leaves every viewer field as it was, since nothing has been reset yet.
    if (!document_.newDocument())
        return false;

    // The kind is registered once; the registry outlives trees, so nodes of
    // other trees keep their own kinds' objects.
    registerSimulationData();
    // Drops the root's counters from any earlier log; ensureSimulationData recreates them from
    // zero on the first simulation.
    setRootExtendData(GoSimulationData::kName, nullptr);
    fileName_ = path;
    everOpened_ = true;
    agent_.clear();
    // Starts from the one tag every log keeps; the header's S-tag lines add to it.
    declaredTags_ = {{"ST", "FinalResult"}};
    lastEndNode_ = nullptr;
    currentEndNode_ = nullptr;
    selectionPathNode_ = nullptr;
    markedRoot_ = nullptr;
    // Played moves hang below whatever node is current, and the simulations later grow below the
    // last of them.
    playedNode_ = document_.current();
    readHeader(header);
    nextRecordPosition_ = firstSimulation;
    // Sends the node-added notices for the played moves before the view moves to the end of that
    // line.
    finishGrowing();
    document_.goToNode(playedNode_, true, true);
    return true;
}

void GoSimulationLogViewer::readHeader(const std::vector<std::string>& lines)
{
    // Size, agent and tags first: the points of the played moves depend on
    // the board size wherever its line stands.
    for (const std::string& text : lines) {
        // Every line here was accepted by classifyHeaderLine in open, so the optional always holds
        // a value.
        const HeaderLine line = *classifyHeaderLine(text);
        if (line.kind == HeaderKind::Agent) {
            agent_ = std::string(line.text);
        } else if (line.kind == HeaderKind::STag) {
            if (auto tag = parseTagDeclaration(line.text))
                declaredTags_.emplace(tag->id, tag->description);
        } else if (line.kind == HeaderKind::BoardSize) {
            const std::int64_t size = leadingInt(line.text);
            // E.g. 19 is taken, while 1 or 26 is reported and skipped, leaving whatever size an
            // earlier line or the document set.
            if (size < 2 || size > kLargestLogBoard) {
                debugConsole() << "Simulation log: board size " << std::string(line.text)
                               << " is not supported; the board stays " << boardSize() << ".\r\n";
                continue;
            }
            BranchNode* root = document_.root();
            // SZ is written only for a non-default size, so a log of the default size leaves the
            // root without SZ.
            removeTag(root, "SZ");
            if (size != GoBoard::kDefaultSize)
                addTagValue(root, "SZ", formatInt(size));
            commitTags();
            document_.goBoard().setSize(static_cast<int>(size));
        }
    }
    for (const std::string& text : lines) {
        const HeaderLine line = *classifyHeaderLine(text);
        if (line.kind == HeaderKind::Played) {
            for (const SimulationMove& move : parseLetterNumberMoves(line.text, boardSize())) {
                // Letter-number moves carry no colour, so they alternate from the stone above:
                // colour 1 after a colour-0 stone, otherwise colour 0 (after a colour-1 stone or
                // with no stone yet).
                const int above = colourAbove(playedNode_);
                appendPlayedMove(above == 0 ? 1 : 0, move.x, move.y);
            }
        } else if (line.kind == HeaderKind::PlayedSgf) {
            // Bracket moves carry their own colour.
            for (const ColouredMove& move : parseBracketMoves(line.text, boardSize()))
                appendPlayedMove(move.colour, move.x, move.y);
        }
    }
}

void GoSimulationLogViewer::appendPlayedMove(int colour, int x, int y)
{
    auto* move = new MoveNode;
    move->color = colour;
    move->moveNumber = moveNumberBelow(playedNode_);
    move->x = x;
    move->y = y;
    appendChild(playedNode_, move);
    // The parent waits in the queue for its node-added notice until finishGrowing runs.
    grownParents_.push_back(playedNode_);
    playedNode_ = move;
}

void GoSimulationLogViewer::insertSimulations(int count)
{
    // nextRecordPosition_ is negative before any log is open and once End has been read, so
    // nothing is left to read then.
    if (!isOpen() || nextRecordPosition_ < 0)
        return;
    if (!playedNode_) {
        debugConsole() << "Simulation log: the position the simulations start from was deleted.\r\n";
        return;
    }
    // The file is opened anew for each batch and read from the stored byte offset, so nothing
    // stays open between commands.
    SimulationLogFile file;
    if (!file.open(fileName_)) {
        debugConsole() << "File Open fail.\n";
        return;
    }
    if (!file.seek(nextRecordPosition_))
        return;
    bool atEnd = false;
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::int64_t start = file.position();
        const SimulationLogFile::Read read = file.readLine(text);
        if (read == SimulationLogFile::Read::End) {
            atEnd = true;
            break;
        }
        // A read that is not a full line, or a line that does not parse, ends the batch after the
        // simulations already added.
        auto line
            = read == SimulationLogFile::Read::Line ? parseSimulationLine(text, boardSize()) : std::nullopt;
        if (!line) {
            debugConsole() << "Simulation log: the line at byte " << formatInt(start)
                           << " does not parse.\r\n";
            break;
        }
        addSimulation(*line, start);
    }
    // -1 only when End was reached; otherwise the next batch starts at the file's position after
    // this loop.
    nextRecordPosition_ = atEnd ? -1 : file.position();
    finishGrowing();
    // The view goes to the newest end node, which comes from an earlier batch if this one added
    // nothing; currentEndNode_ follows, so the next/previous simulation commands start there.
    if (lastEndNode_) {
        currentEndNode_ = lastEndNode_;
        document_.goToNode(lastEndNode_, true, true);
    }
}

void GoSimulationLogViewer::countVisit(GoSimulationData& data, bool win)
{
    ++data.visits;
    if (win)
        ++data.wins;
}

// Every node on the path gets one visit, all counted as wins when the result favours the agent:
// the played node, each selected move (created on first use), and a fresh end node.
void GoSimulationLogViewer::addSimulation(const SimulationLine& line, std::int64_t position)
{
    const bool win = isWinningResult(agent_, line.result);
    BaseNode* node = playedNode_;
    // The start node's counters may be missing, so counting it is guarded.
    if (GoSimulationData* data = ensureSimulationData(node))
        countVisit(*data, win);
    applyAnnotation(node, line.startAnnotation);

    int colour = line.firstColour;
    bool lastKeptTags = false;
    for (const SimulationMove& move : line.selection) {
        MoveNode* child = findOrCreateChild(node, colour, move.x, move.y);
        GoSimulationData* data = ensureSimulationData(child);
        countVisit(*data, win);
        // Only the first simulation to pass through a node sets firstSimulation; later ones leave
        // it.
        if (data->firstSimulation == 0)
            data->firstSimulation = line.number;
        lastKeptTags = applyAnnotation(child, move.annotation);
        node = child;
        // Colours alternate along the selection, starting from the line's firstColour.
        colour = 1 - colour;
    }

    auto* end = new MoveNode;
    // With no selected moves, this is the opposite of firstColour.
    end->color = 1 - colour; // the last selected move's colour
    end->moveNumber = moveNumberBelow(node);
    // Off the board: the end node marks where the simulation left the tree.
    end->x = boardSize();
    end->y = -1;
    // Every simulation gets its own new end node, even if the same path was read before, so end
    // nodes match log lines one to one.
    appendChild(node, end);
    grownParents_.push_back(node);
    GoSimulationData* data = ensureSimulationData(end);
    // The end node counts one visit and never a win, whatever the result.
    countVisit(*data, false);
    data->firstSimulation = line.number;
    // The stored offset lets expandSimulation and showSelectionProcess re-read this line later.
    data->recordPosition = position;
    data->result = line.result;
    data->endNode = true;
    // When the deepest selected node kept declared tags, the end node copies its tag text, so the
    // end node's statistics list them too.
    if (lastKeptTags)
        end->tagText = node->tagText;
    // Links the new end node after the previous one, forming the doubly linked chain that
    // goToNeighbourSimulation walks and nodeDeleted repairs.
    if (lastEndNode_) {
        data->previousEndNode = lastEndNode_;
        simulationData(lastEndNode_)->nextEndNode = end;
    }
    lastEndNode_ = end;
}

MoveNode* GoSimulationLogViewer::findOrCreateChild(BaseNode* parent, int colour, int x, int y)
{
    // A child already at (x, y) is reused whatever its colour, so simulations that share a prefix
    // share nodes; only a new child takes the colour and is queued for a notice.
    if (MoveNode* child = childAt(parent, x, y))
        return child;
    auto* move = new MoveNode;
    move->color = colour;
    move->moveNumber = moveNumberBelow(parent);
    move->x = x;
    move->y = y;
    appendChild(parent, move);
    grownParents_.push_back(parent);
    return move;
}

// Adds every value of the annotation's tags, then removes each tag whose id is not declared, the
// node's earlier tags included. Returns whether any tag remains.
bool GoSimulationLogViewer::applyAnnotation(BaseNode* node, const std::string& annotation)
{
    if (annotation.empty())
        return false;
    const TagTable parsed = TagTable::parse(annotation, tagCodePage());
    for (const TagTable::Entry& entry : parsed.entries())
        for (const std::string& value : entry.values)
            addTagValue(node, entry.id, value);
    // Only the declared tags stay, earlier ones of the node included.
    TagTable& table = bindTags(node);
    // Ids are gathered first and removed afterwards, so the table is not changed while its entries
    // are being walked.
    std::vector<std::string> undeclared;
    for (const TagTable::Entry& entry : table.entries())
        if (!declaredTags_.count(entry.id))
            undeclared.push_back(entry.id);
    for (const std::string& id : undeclared)
        table.remove(id);
    // Read before commitTags, from the table as it stands after the removals.
    const bool kept = !table.empty();
    commitTags();
    return kept;
}

void GoSimulationLogViewer::showAnnotation(BaseNode* node, const std::string& annotation)
{
    // Unlike applyAnnotation, this keeps every tag, and C values go into the comment instead of a
    // tag, joined by "\r\n" and echoed to the debug console.
    if (annotation.empty())
        return;
    const TagTable parsed = TagTable::parse(annotation, tagCodePage());
    for (const TagTable::Entry& entry : parsed.entries()) {
        for (const std::string& value : entry.values) {
            if (entry.id == "C") {
                if (!node->comment.empty())
                    node->comment += "\r\n";
                node->comment += value;
                debugConsole() << value << "\r\n";
            } else {
                addTagValue(node, entry.id, value);
            }
        }
    }
    commitTags();
}

// Re-reads one simulation line at a stored byte offset. It fails on an unopenable file, a failed
// seek, a read that is not a full line or a line that does not parse, and line is assigned only on
// success.
bool GoSimulationLogViewer::readLineAt(std::int64_t position, SimulationLine& line)
{
    SimulationLogFile file;
    if (!file.open(fileName_)) {
        debugConsole() << "File Open fail.\n";
        return false;
    }
    std::string text;
    if (!file.seek(position) || file.readLine(text) != SimulationLogFile::Read::Line)
        return false;
    auto parsed = parseSimulationLine(text, boardSize());
    if (!parsed) {
        debugConsole() << "Simulation log: the line at byte " << formatInt(position)
                       << " does not parse.\r\n";
        return false;
    }
    line = std::move(*parsed);
    return true;
}

void GoSimulationLogViewer::expandSimulation()
{
    BaseNode* current = document_.current();
    const GoSimulationData* data = simulationData(current);
    SimulationLine line;
    // Only nodes with a recorded position can be expanded, and addSimulation gives a position to
    // end nodes alone.
    if (!data || data->recordPosition < 0 || !readLineAt(data->recordPosition, line))
        return;
    // A playouts field that starts with "@0" is left unexpanded.
    if (line.playouts.substr(0, 2) == "@0")
        return;
    BaseNode* node = current;
    for (const SimulationMove& move : parseLetterNumberMoves(line.playouts, boardSize())) {
        // Playout moves carry no colour; each takes the opposite of the move above, and a non-move
        // counts as colour 1, so the first stone is colour 0.
        const int above = node->isMove() ? static_cast<MoveNode*>(node)->color : 1;
        MoveNode* child = findOrCreateChild(node, 1 - above, move.x, move.y);
        // New playout nodes get no counters, so the counted-children commands skip them.
        showAnnotation(child, move.annotation);
        node = child;
    }
    finishGrowing();
    document_.goToNode(current, true, true);
}

void GoSimulationLogViewer::clearSelectionDisplay()
{
    // Clears each node's whole comment, not just the annotation part, and its UCT tag, walking up
    // to but not including the root.
    for (BaseNode* n = selectionPathNode_; n && !n->isRoot(); n = n->up) {
        n->comment.clear();
        if (n->isMove())
            removeTag(n, "UCT");
    }
    commitTags();
    selectionPathNode_ = nullptr;
}

void GoSimulationLogViewer::showSelectionProcess()
{
    // The previous display is cleared first, so only one selection path carries these comments at
    // a time.
    clearSelectionDisplay();
    BaseNode* current = document_.current();
    const GoSimulationData* data = simulationData(current);
    SimulationLine line;
    if (!playedNode_ || !data || data->recordPosition < 0 || !readLineAt(data->recordPosition, line))
        return;
    // The path is replayed from playedNode_ with the same colour alternation as addSimulation, so
    // it lands on the nodes already grown for this line.
    BaseNode* node = playedNode_;
    showAnnotation(node, line.startAnnotation);
    int colour = line.firstColour;
    for (const SimulationMove& move : line.selection) {
        MoveNode* child = findOrCreateChild(node, colour, move.x, move.y);
        showAnnotation(child, move.annotation);
        node = child;
        colour = 1 - colour;
    }
    finishGrowing();
    // Recorded so that clearSelectionDisplay later walks up this path from the end node.
    selectionPathNode_ = current;
    goTo(parentOfMove(current));
}

void GoSimulationLogViewer::finishGrowing()
{
    // One notice per distinct parent, in the order the parents first grew; e.g. a batch of 100
    // simulations through the same node notifies that node once.
    std::unordered_set<const BaseNode*> told;
    for (BaseNode* parent : grownParents_)
        if (told.insert(parent).second)
            document_.notify(UpdateHint {kUpdateNodeAdded, parent});
    grownParents_.clear();
}

std::string GoSimulationLogViewer::statisticsBlock(BaseNode* node, const GoSimulationData& data)
{
    // E.g. 3 wins in 4 visits gives "Win/Visit: 3/4 = 75.00%"; an end node shows its ID and result
    // instead.
    std::string block;
    if (data.endNode) {
        block = "ID: " + formatInt(data.firstSimulation) + ", SimRes: " + data.result + "\r\n";
    } else {
        block = "First visit ID: " + formatInt(data.firstSimulation)
            + "\r\nWin/Visit: " + formatInt(data.wins) + "/" + formatInt(data.visits) + " = "
            + formatFixed(100.0 * data.winRate(), 2) + "%\r\n";
    }
    // Each declared tag the node carries adds a line "_ description: " followed by its values,
    // each ending in a tab.
    for (const auto& [id, description] : declaredTags_) {
        const std::vector<std::string> values = readTagValues(node, id);
        if (values.empty())
            continue;
        block += "_ " + description + ": ";
        for (const std::string& value : values)
            block += value + "\t";
        block += "\r\n";
    }
    return block;
}

void GoSimulationLogViewer::refreshStatistics(BaseNode* node)
{
    const GoSimulationData* data = simulationData(node);
    // Nodes without counters keep their comment untouched.
    if (!data)
        return;
    // The remainder is copied out first because it is a view of the comment that the next line
    // overwrites.
    const std::string rest(withoutStatistics(node->comment.view()));
    node->comment = statisticsBlock(node, *data) + rest;
}

double GoSimulationLogViewer::valueOf(MoveNode* node, Value value)
{
    // Callers pass only nodes from countedChildren, which all have counters, so the lookup is not
    // checked.
    const GoSimulationData& data = *simulationData(node);
    switch (value) {
    case Value::Visits:
        return data.visits;
    case Value::WinRate:
        return data.winRate();
    case Value::FirstSimulation:
        break;
    }
    return data.firstSimulation;
}

void GoSimulationLogViewer::goTo(BaseNode* node)
{
    if (node)
        document_.goToNode(node, true, true);
}

namespace {

// Move children that carry counters; playout nodes and other children without counters are left
// out of every child and sibling command.
std::vector<MoveNode*> countedChildren(BaseNode* node)
{
    std::vector<MoveNode*> children = childMoves(node);
    children.erase(std::remove_if(children.begin(), children.end(),
                       [](MoveNode* child) { return simulationData(child) == nullptr; }),
        children.end());
    return children;
}

} // namespace

void GoSimulationLogViewer::goToChild(Value value, bool highest)
{
    const std::vector<MoveNode*> children = countedChildren(document_.current());
    std::vector<double> values;
    for (MoveNode* child : children)
        values.push_back(valueOf(child, value));
    // Ranks from position -1, that is from no current choice; a negative result leaves the view
    // where it is.
    const int chosen = highest ? nextLower(values, -1) : nextHigher(values, -1);
    if (chosen >= 0)
        goTo(children[static_cast<std::size_t>(chosen)]);
}

void GoSimulationLogViewer::goToSibling(Value value, bool lower)
{
    BaseNode* current = document_.current();
    const std::vector<MoveNode*> siblings = countedChildren(parentOfMove(current));
    std::vector<double> values;
    // position stays -1 when the current node is not among the counted siblings, so the step
    // starts as if nothing were chosen.
    int position = -1;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        values.push_back(valueOf(siblings[i], value));
        if (siblings[i] == current)
            position = static_cast<int>(i);
    }
    const int chosen = lower ? nextLower(values, position) : nextHigher(values, position);
    if (chosen >= 0)
        goTo(siblings[static_cast<std::size_t>(chosen)]);
}

void GoSimulationLogViewer::goToLastIdDescendant()
{
    BaseNode* current = document_.current();
    // From a branch node the search starts at its down node; any other node is itself included.
    BaseNode* start = current->isBranch() ? current->down : current;
    if (!start)
        return;
    BaseNode* best = nullptr;
    std::int32_t bestId = 0;
    // Keeps the highest first-simulation number up to kLargestSearchedId; on ties, the first in
    // preorder wins, because only a strictly larger number replaces the best.
    for (BaseNode *n = start, *end = subtreeEnd(start); n != end; n = preorderNext(n)) {
        const GoSimulationData* data = simulationData(n);
        if (data && data->firstSimulation <= kLargestSearchedId
            && (!best || data->firstSimulation > bestId)) {
            best = n;
            bestId = data->firstSimulation;
        }
    }
    // Nothing moves when the best node is the current one or none was found; goTo ignores null.
    if (best != current)
        goTo(best);
}

void GoSimulationLogViewer::returnToSimulation()
{
    // Goes to the nearest node at or above the current one that has counters, e.g. from a playout
    // node back to its simulation's end node.
    for (BaseNode* n = document_.current(); n; n = n->up) {
        if (simulationData(n)) {
            goTo(n);
            return;
        }
    }
}

void GoSimulationLogViewer::markRoot()
{
    // Sets the subtree that goToIdUnderRoot searches.
    markedRoot_ = document_.current();
}

void GoSimulationLogViewer::goToIdUnderRoot(bool next)
{
    BaseNode* current = document_.current();
    // Without a marked root, the current node becomes it, so the first search covers the current
    // node's subtree.
    if (!markedRoot_)
        markedRoot_ = current;
    const GoSimulationData* own = simulationData(current);
    // A node without counters starts below every number for next, and at kLargestSearchedId for
    // previous.
    const std::int32_t from = own ? own->firstSimulation : (next ? -1 : kLargestSearchedId);
    BaseNode* best = nullptr;
    std::int32_t bestId = 0;
    // Ties go to the last node in preorder.
    for (BaseNode *n = markedRoot_, *end = subtreeEnd(markedRoot_); n != end; n = preorderNext(n)) {
        const GoSimulationData* data = simulationData(n);
        if (!data)
            continue;
        const std::int32_t id = data->firstSimulation;
        // Next takes the smallest number above from, within the search limit; previous takes the
        // largest number below it. E.g. from 7 with 3, 9 and 12 under the root, next picks 9 and
        // previous picks 3.
        const bool candidate = next ? id > from && id <= kLargestSearchedId : id < from;
        if (candidate && (!best || (next ? id <= bestId : id >= bestId))) {
            best = n;
            bestId = id;
        }
    }
    if (best != current)
        goTo(best);
}

void GoSimulationLogViewer::goToNeighbourSimulation(bool next)
{
    // Steps along the end-node chain from currentEndNode_ rather than from the view, so it still
    // works after the user moves elsewhere; at either end of the chain nothing happens.
    const GoSimulationData* data = simulationData(currentEndNode_);
    MoveNode* target = data ? (next ? data->nextEndNode : data->previousEndNode) : nullptr;
    if (!target)
        return;
    currentEndNode_ = target;
    goTo(target);
}

void GoSimulationLogViewer::nodeDeleted(const BaseNode* node)
{
    // simulationData takes a mutable node; the node is only read here.
    auto* mutableNode = const_cast<BaseNode*>(node);
    // Unlinking joins the end node's neighbours, so deleting 5 from the chain 4-5-6 links 4
    // straight to 6.
    if (const GoSimulationData* data = node->isMove() ? simulationData(mutableNode) : nullptr;
        data && data->endNode) {
        // Keep the chain of simulations whole around the end node that goes.
        if (GoSimulationData* previous = simulationData(data->previousEndNode))
            previous->nextEndNode = data->nextEndNode;
        if (GoSimulationData* next = simulationData(data->nextEndNode))
            next->previousEndNode = data->previousEndNode;
        if (lastEndNode_ == node)
            lastEndNode_ = data->previousEndNode;
        // The current simulation moves to the previous end node, or to the next one when there is
        // no previous.
        if (currentEndNode_ == node)
            currentEndNode_ = data->previousEndNode ? data->previousEndNode : data->nextEndNode;
    }
    // With playedNode_ gone, insertSimulations and showSelectionProcess stop until a log is opened
    // again.
    if (playedNode_ == node)
        playedNode_ = nullptr;
    if (selectionPathNode_ == node)
        selectionPathNode_ = nullptr;
    if (markedRoot_ == node)
        markedRoot_ = nullptr;
    // Every queued entry for the node is dropped, so finishGrowing never sends a notice about a
    // deleted parent.
    grownParents_.erase(std::remove(grownParents_.begin(), grownParents_.end(), node), grownParents_.end());
}
