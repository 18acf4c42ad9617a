#pragma once

#include "record/Node.h"

#include <cstdint>
#include <string>

// The counters a simulation log gives a node of the grown tree: how many
// logged simulations passed through it and how many of them were wins, and,
// for the end node of one simulation, where its line is in the log.
class GoSimulationData : public BaseExtendData {
public:
    static constexpr const char* kName = "GoSimulationData";

    // The number of the first simulation that visited the node; 0 until set.
    std::int32_t firstSimulation = 0;
    std::int32_t visits = 0;
    std::int32_t wins = 0;
    // For an end node, the result text of its simulation.
    std::string result;
    bool counted = true;
    bool endNode = false;
    // The end nodes of the following and the preceding simulation, or null.
    MoveNode* nextEndNode = nullptr;
    MoveNode* previousEndNode = nullptr;
    // For an end node, the byte offset of its simulation's line in the log
    // (logs grow past 2 GB); -1 otherwise.
    std::int64_t recordPosition = -1;

    // wins / visits, 0 while there are no visits.
    double winRate() const { return visits > 0 ? static_cast<double>(wins) / visits : 0.0; }
};

// Registers the kind unless it is registered (the registry outlives trees).
void registerSimulationData();
// The node's counters, or null. The root's are the one process-wide object
// of the kind; other variation heads have none.
GoSimulationData* simulationData(BaseNode* node);
// The node's counters, created when missing; null for a variation head
// below the root and while the kind is not registered.
GoSimulationData* ensureSimulationData(BaseNode* node);
