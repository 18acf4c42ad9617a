#pragma once

#include "base/MessageBox.h"
#include "joblevel/framework/CommonBfsModules.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace job_level {

// Steps a best-first search by hand: a selection without a job, a dispatch
// at a chosen node, or stored job results read from a text file. It works
// on the run's tables with the run's integrator but has no middleware: a
// simulated dispatch does the bookkeeping of a real one (the job argument,
// the visits, the node's job mark) under a local job number, and submits
// nothing.
class SimulateBfsAlgorithm : public framework::CommonBfsModules {
public:
    // What reading a simulation file needs from the user.
    struct FileDialogs {
        std::function<std::optional<std::filesystem::path>()> chooseFile;
        std::function<void(const std::string& caption, const std::string& text, MessageIcon icon)> show;
    };

    explicit SimulateBfsAlgorithm(framework::BfsSettings settings);

    // Refused at a node with a running job or a job mark.
    bool dispatch(BaseNode* node) override;
    // Notes "Do delayed expand\r\n" where an extra expansion would go;
    // dispatches nothing.
    bool tryDispatchAt(BaseNode* node) override;

    // The node selection reaches from node; null when nothing is selectable.
    BaseNode* simulateSelection(BaseNode* node);
    // A simulated job at node: false when none can go there.
    bool simulateDispatch(BaseNode* node);
    // Applies the next block of the simulation file from node on (choosing
    // the file first when none is open) and returns the last node it made;
    // null when it made none, the file could not be opened, or its end was
    // reached ("End of file!"; the next call asks for a file again).
    BaseNode* simulateResultsFromFile(BaseNode* node, const FileDialogs& dialogs);

    bool fileOpen() const { return fileOpen_; }

private:
    // Initialises the simulator at node unless node already takes part.
    bool prepareAt(BaseNode* node);
    // One result text at node: the child it made, or null.
    MoveNode* applyResult(BaseNode* node, const std::string& result);

    std::ifstream file_;
    bool fileOpen_ = false;
    std::int32_t simulatedJobs_ = 0;
};

} // namespace job_level
