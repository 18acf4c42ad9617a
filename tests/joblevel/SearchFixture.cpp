/*
 * Implements the SearchFixture helpers. open must run first: it prepares the backend, the settings
 * and the middleware. threeMoves builds the record, and start makes the search over the opened
 * storage and starts it. edge, position and count read the tables back for the tests, and
 * jobArgument rebuilds the argument the search sends so tests can compare it.
 */
#include "SearchFixture.h"

#include "joblevel/framework/TreeLinks.h"

using job_level::framework::positionParent;

bool SearchFixture::open(const JobLevelBackend& backend, std::string& reason)
{
    if (!db.open(backend)) {
        reason = db.skipReason;
        return false;
    }
    // The work folder and run log go under the database fixture's folder, where tests later read
    // jobDropLog.txt, log/test_Log.txt and DebugDispatchRunning.sgf.
    settings.bfs.appName = "JLGo";
    settings.bfs.appVersion = "1";
    settings.bfs.workFolder = db.folder;
    settings.go.logFolder = db.folder / "log";
    settings.go.runLogName = "test";
    job_level::framework::JobSettings jobs;
    // Abortable jobs let cancelAll abort the jobs in flight.
    jobs.abortable = true;
    middleware.setJobSettings(jobs);
    // Puts SZ[7] on the record root; without it the record is refused as not 7 x 7.
    addTagValue(tree.root(), "SZ", "7");
    commitTags();
    return true;
}

MoveNode* SearchFixture::threeMoves()
{
    // Colour 0 is Black, so (3,3), (2,4) and (2,2) become B[DD], W[CE] and B[CC].
    MoveNode* first = TestTree::play(tree.root(), 0, 3, 3);
    MoveNode* second = TestTree::play(first, 1, 2, 4);
    return TestTree::play(second, 0, 2, 2);
}

void SearchFixture::start(BaseNode* root, tarn::client::JobOperationInterfaceExtension* jobOperations)
{
    search = std::make_unique<job_level::GoUctSearch>(*db.storage, settings);
    // With no job operations given, jobs go to the fixture's own operations, whose order,
    // arguments and aborts the tests inspect.
    middleware.setJobOperationInterface(jobOperations ? jobOperations : &operations);
    search->algorithm().start(&middleware, root);
}

std::string SearchFixture::edge(BaseNode* node, const std::string& column)
{
    // The edge is looked up by the keys of the node's parent position and of the node itself; a
    // node with no stored edge gives "(none)".
    auto fields = JobTableAccess(db.primary()).getEdgeFields(key(positionParent(node)), key(node), column);
    return fields.empty() ? std::string("(none)") : fields.front().second;
}

int SearchFixture::count(const std::string& sql)
{
    // -1 stands for a failed query or an empty result; the result is freed either way.
    int value = -1;
    if (db.primary().query(sql) == 0 && db.primary().fetchRow())
        value = db.primary().getInt(0);
    db.primary().freeResult();
    return value;
}

std::string jobArgument(const std::string& path, const std::string& ignore)
{
    return "-mode jlmcts -conf_str PATH=" + path + (ignore.empty() ? "" : ":IGNORE=" + ignore)
        + ":SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=3000:BOARD_SIZE=7:DO_MCTS_SOLVER=true:KOMI=48."
          "5";
}
