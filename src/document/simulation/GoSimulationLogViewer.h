#pragma once

#include "document/simulation/SimulationLogText.h"
#include "record/GameTree.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class DocumentCommands;
class GoEditorDoc;
class GoSimulationData;

// The viewer of Go engine simulation logs. A log holds the simulations of an
// engine's tree search below one position; the viewer grows them into the
// document's tree, counting visits and wins on every node
// (GoSimulationData), so the user can step through the search simulation by
// simulation and walk the tree by visits, win rate or simulation number.
// One viewer belongs to the Go document; every command but opening a log
// is disabled until a log is open.
class GoSimulationLogViewer : public NodeDeletionObserver {
public:
    explicit GoSimulationLogViewer(GoEditorDoc& document);
    ~GoSimulationLogViewer() override;
    GoSimulationLogViewer(const GoSimulationLogViewer&) = delete;
    GoSimulationLogViewer& operator=(const GoSimulationLogViewer&) = delete;

    // Registers the commands of the viewer (all but opening a log, which
    // needs a file chooser) with the document's command table.
    void registerCommands(DocumentCommands& commands);

    // Starts the document over (after offering to save it) and reads the
    // log's header: the moves already played become the line of play, and
    // the simulations start below its last move. A file that cannot be read
    // writes "File Open fail.\n" to the debug console and changes nothing.
    bool open(const std::filesystem::path& path);
    bool isOpen() const { return !fileName_.empty(); }

    // Reads up to count more simulation lines into the tree, stopping at the
    // end of the file or at a line that does not parse, and goes to the end
    // node of the last simulation read.
    void insertSimulations(int count);
    // Adds the playout moves of the current end node's simulation below it.
    void expandSimulation();
    // Shows the selection of the current end node's simulation: the
    // annotations' comments along its path, written to the debug console too.
    void showSelectionProcess();

    enum class Value { Visits, WinRate, FirstSimulation };
    void goToChild(Value value, bool highest);
    void goToSibling(Value value, bool lower);
    void goToLastIdDescendant();
    void returnToSimulation();
    void markRoot();
    void goToIdUnderRoot(bool next);
    void goToNeighbourSimulation(bool next);

    // Rewrites the statistics block at the start of the node's comment;
    // called for the target of every goToNode once a log has been opened.
    void refreshStatistics(BaseNode* node);
    bool everOpened() const { return everOpened_; }

    // What the viewer holds, for the windows and tests.
    const std::string& agent() const { return agent_; }
    const std::map<std::string, std::string>& declaredTags() const { return declaredTags_; }
    BaseNode* playedNode() const { return playedNode_; }
    MoveNode* currentEndNode() const { return currentEndNode_; }
    MoveNode* lastEndNode() const { return lastEndNode_; }
    BaseNode* markedRoot() const { return markedRoot_; }
    std::int64_t nextRecordPosition() const { return nextRecordPosition_; }
    int boardSize() const;

    void nodeDeleted(const BaseNode* node) override;

private:
    void readHeader(const std::vector<std::string>& lines);
    void appendPlayedMove(int colour, int x, int y);
    void addSimulation(const SimulationLine& line, std::int64_t position);
    MoveNode* findOrCreateChild(BaseNode* parent, int colour, int x, int y);
    void countVisit(GoSimulationData& data, bool win);
    bool applyAnnotation(BaseNode* node, const std::string& annotation);
    void showAnnotation(BaseNode* node, const std::string& annotation);
    bool readLineAt(std::int64_t position, SimulationLine& line);
    void clearSelectionDisplay();
    void finishGrowing();
    std::string statisticsBlock(BaseNode* node, const GoSimulationData& data);
    double valueOf(MoveNode* node, Value value);
    void goTo(BaseNode* node);

    GoEditorDoc& document_;
    std::filesystem::path fileName_;
    std::int64_t nextRecordPosition_ = -1;
    MoveNode* lastEndNode_ = nullptr;
    BaseNode* playedNode_ = nullptr;
    MoveNode* currentEndNode_ = nullptr;
    BaseNode* selectionPathNode_ = nullptr;
    BaseNode* markedRoot_ = nullptr;
    std::string agent_;
    // Identifier -> description, "ST" -> "FinalResult" from the start.
    std::map<std::string, std::string> declaredTags_;
    bool everOpened_ = false;
    // Nodes that got new children since the views were last told, in the
    // order they got them.
    std::vector<BaseNode*> grownParents_;
};
