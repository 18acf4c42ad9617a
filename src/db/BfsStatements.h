#pragma once

#include "db/AlgorithmField.h"
#include "db/SqlValue.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DatabaseAdaptor;

// The statements through which the best-first search reads and changes the
// stored tree, on the primary adaptor under its current table names. Keys
// and numbers are bound values (DatabaseAdaptor::queryBound), so each text
// is prepared once; a count that cannot be read is 0 and a row that is not
// there is nothing.
class BfsStatements {
public:
    struct Child {
        std::uint64_t key = 0;
        int moveValue = 0;
        int moveCount = 0;
        int winValue = 0;
    };
    struct ParentMove {
        std::uint64_t parent = 0;
        int moveValue = 0;
    };
    struct Flags {
        int first = 0;
        int second = 0;
    };
    struct ChildCounts {
        int children = 0;
        // Undecided and not busy.
        int selectable = 0;
        // Undecided.
        int unsolved = 0;
    };

    explicit BfsStatements(DatabaseAdaptor& adaptor);

    // The undecided, not busy child first in orderClause, then by MoveId;
    // winValue is not read. Nothing as well when orderClause is not a plain
    // list of columns with ASC/DESC.
    std::optional<Child> selectBestChild(std::uint64_t parent, const std::string& orderClause);
    // One visit and one running job less on the edge (a dropped job).
    int withdrawVisit(std::uint64_t from, std::uint64_t to);
    bool edgeExists(std::uint64_t from, std::uint64_t to);
    // IsDoing, IsRunningJob.
    std::optional<Flags> busyFlags(std::uint64_t key);
    int countSelectableChildren(std::uint64_t key);
    int countUnsolvedChildren(std::uint64_t key);
    int setIsDoing(std::uint64_t key, int value);
    int countChildren(std::uint64_t key);
    std::vector<std::uint64_t> parentsOf(std::uint64_t key);
    int countChildrenValuedOtherThan(std::uint64_t key, int winValue);
    std::optional<ParentMove> moveFromParent(std::uint64_t child, std::uint64_t parent);
    // The parent of child, other than those in skip, with the lowest
    // WinValue, then the most visits, then the lowest MoveId.
    std::optional<ParentMove> bestOtherParent(std::uint64_t child, const std::vector<std::uint64_t>& skip);
    // StopExpanding, IsRunningJob.
    std::optional<Flags> stopAndRunningFlags(std::uint64_t key);
    // Children that are not a win for the opponent of the player who moved
    // into them.
    int countChildrenNotLostForMover(std::uint64_t key);
    // In the order of their creation.
    std::vector<Child> childrenForEditor(std::uint64_t key);
    // The three counts in one statement; nothing when it failed.
    std::optional<ChildCounts> childCounts(std::uint64_t key);
    // One row per child in the order of creation: (column name, text) of
    // the given columns of the edge joined with its child position.
    std::vector<std::vector<std::pair<std::string, std::string>>> childStatistics(
        std::uint64_t key, const std::string& columns);
    int parentCount(std::uint64_t key);
    // Start of a run: no position is busy or running, and the visits of jobs
    // that will never report are withdrawn. False when a statement failed.
    bool clearBusyFlags();

    // The columns shown for the children of a node and for one edge.
    static std::string childStatisticsColumns(const AlgorithmFields& fields);
    static std::string edgeStatisticsColumns(const AlgorithmFields& fields);

private:
    int count(const std::string& sql, std::initializer_list<SqlValue> values);
    std::optional<Flags> flags(const std::string& sql, std::uint64_t key);
    std::optional<ParentMove> parentMove(const std::string& sql, std::span<const SqlValue> values);

    DatabaseAdaptor& adaptor_;
};
