/*
 * Drives a CommonBfsModules search by hand on the run's tables. Each public call attaches the
 * simulator to the integrator's game handler for its own span through Attached, then prepares the
 * search at the given node. A simulated dispatch numbers jobs locally and submits nothing.
 * applyResult pairs that dispatch with handleResult under the same number. Result files are read
 * block by block, one block per call, keeping the stream open between calls.
 */
#include "joblevel/SimulateBfsAlgorithm.h"

#include "base/Numbers.h"
#include "joblevel/framework/BfsTag.h"
#include "joblevel/framework/GameHandler.h"
#include "joblevel/framework/Integrator.h"
#include "record/GameTree.h"

namespace job_level {

namespace {

// Lines end with "\n" or "\r\n".
bool readLine(std::istream& in, std::string& line)
{
    // Reads one line with any trailing '\r' removed; false at end of stream.
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The game handler serves the simulator for the life of the scope.
class Attached {
public:
    // The algorithm attached before is saved so the destructor puts it back, even on an early
    // return.
    Attached(framework::GameHandler& game, framework::CommonBfsModules& algorithm)
        : game_(game)
        , previous_(game.attachedAlgorithm())
    {
        game.attach(&algorithm);
    }
    ~Attached() { game_.attach(previous_); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    framework::GameHandler& game_;
    framework::CommonBfsModules* previous_;
};

} // namespace

SimulateBfsAlgorithm::SimulateBfsAlgorithm(framework::BfsSettings settings)
    : CommonBfsModules(std::move(settings))
{
}

bool SimulateBfsAlgorithm::prepareAt(BaseNode* node)
{
    // An existing run is reused only when it has a root and node carries a BFS tag; otherwise
    // initialize starts the run at node.
    if (root() && framework::BfsTag::read(node))
        return true;
    return initialize(node);
}

bool SimulateBfsAlgorithm::dispatch(BaseNode* node)
{
    const std::uint64_t nodeKey = key(node);
    // A simulated job marks its node without a running job in the tables.
    if (handler().hasRunningJob(nodeKey) || node->jobMark) {
        appendComment(node, "ERROR: Dispatch error! Current node is running job.");
        return false;
    }
    const std::string argument = gameHandler().buildJobArgument(node);
    // An empty argument means the game handler has nothing to run at node.
    if (argument.empty())
        return false;
    // Numbers start at 1 and grow with each dispatch for the simulator's lifetime.
    const std::int32_t jobId = ++simulatedJobs_;
    appendComment(node, "Submit job " + formatInt(jobId) + ": " + argument + " \r\n");
    noteSubmitted(node, argument, jobId);
    setJobMark(node, true);
    return true;
}

bool SimulateBfsAlgorithm::tryDispatchAt(BaseNode* node)
{
    if (gameHandler().canExpand(node) && !handler().hasRunningJob(key(node)))
        appendComment(node, "Do delayed expand\r\n");
    // Never dispatches, so callers see no extra job.
    return false;
}

BaseNode* SimulateBfsAlgorithm::simulateSelection(BaseNode* node)
{
    if (!node || !integrator())
        return nullptr;
    Attached attached(integrator()->getGameHandler(), *this);
    if (!prepareAt(node))
        return nullptr;
    return select();
}

bool SimulateBfsAlgorithm::simulateDispatch(BaseNode* node)
{
    if (!node || !integrator())
        return false;
    Attached attached(integrator()->getGameHandler(), *this);
    return prepareAt(node) && dispatch(node);
}

MoveNode* SimulateBfsAlgorithm::applyResult(BaseNode* node, const std::string& result)
{
    if (!prepareAt(node) || !dispatch(node))
        return nullptr;
    // handleResult gets simulatedJobs_, the number dispatch has just given out.
    markDispatched(node);
    MoveNode* child = handleResult(simulatedJobs_, node, result);
    // The job mark is cleared whether or not a child came back.
    setJobMark(node, false);
    if (child)
        markAnswered(child);
    return child;
}

BaseNode* SimulateBfsAlgorithm::simulateResultsFromFile(BaseNode* node, const FileDialogs& dialogs)
{
    if (!node || !integrator())
        return nullptr;
    // A file already open is read on from where the last call stopped.
    if (!fileOpen_) {
        std::optional<std::filesystem::path> path = dialogs.chooseFile();
        if (!path)
            return nullptr;
        file_ = std::ifstream(*path, std::ios::binary);
        if (!file_) {
            dialogs.show("ERROR!", "load record file error!", MessageIcon::Error);
            return nullptr;
        }
        fileOpen_ = true;
    }
    std::string line;
    // Blank lines between blocks are no count.
    bool counted = false;
    // The first nonblank line of a block holds its result count.
    while (readLine(file_, line)) {
        if (line.find_first_not_of(" \t") != std::string::npos) {
            counted = true;
            break;
        }
    }
    if (!counted) {
        dialogs.show("Finish!", "End of file!", MessageIcon::Warning);
        // The stream is reset so the next call asks for a file.
        file_ = std::ifstream();
        fileOpen_ = false;
        return nullptr;
    }
    // For a count line "3", the next three lines are results, each applied at the child the
    // previous one made.
    const std::int64_t count = leadingInt(line);
    Attached attached(integrator()->getGameHandler(), *this);
    BaseNode* at = node;
    for (std::int64_t i = 0; i < count && readLine(file_, line); ++i) {
        // The lines after one that made no node have no node to go to; they
        // are read and skipped, so the next call starts at the next block.
        if (at)
            at = applyResult(at, line);
    }
    // A count of 0 or less returns null after reading only the count line.
    return count > 0 ? at : nullptr;
}

} // namespace job_level
