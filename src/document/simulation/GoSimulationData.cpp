/*
 * Finds and creates the simulation counters a node keeps as extension data under one registered
 * kind name. Variation heads below the root never get counters. A move node stores its own object,
 * while the other accepted nodes go through setRootExtendData, which holds the single root object.
 */
#include "document/simulation/GoSimulationData.h"

#include "record/GameTree.h"

#include <memory>

void registerSimulationData()
{
    if (extendSlot(GoSimulationData::kName) == 0)
        registerExtendData(GoSimulationData::kName);
}

GoSimulationData* simulationData(BaseNode* node)
{
    // Variation heads share the process-wide object with the root; only the
    // root stands for a position of the log.
    if (!node || (node->isBranch() && !node->isRoot()))
        return nullptr;
    return static_cast<GoSimulationData*>(extendData(node, GoSimulationData::kName));
}

GoSimulationData* ensureSimulationData(BaseNode* node)
{
    if (!node || (node->isBranch() && !node->isRoot()))
        return nullptr;
    if (GoSimulationData* data = simulationData(node))
        return data;
    // Creation is refused while the kind has no slot, so registerSimulationData must run before
    // any counting.
    if (extendSlot(GoSimulationData::kName) == 0)
        return nullptr;
    auto fresh = std::make_unique<GoSimulationData>();
    GoSimulationData* data = fresh.get();
    if (node->isMove())
        setExtendData(static_cast<MoveNode*>(node), GoSimulationData::kName, std::move(fresh));
    else
        setRootExtendData(GoSimulationData::kName, std::move(fresh));
    return data;
}
