#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DatabaseAdaptor;

// Row access to the job-level tables of one adaptor, under its current table
// names. Keys and values are bound (see DatabaseAdaptor::queryBound); column
// names must be SQL identifiers, and an operation given any other name sends
// nothing.
class JobTableAccess {
public:
    explicit JobTableAccess(DatabaseAdaptor& adaptor);

    // True when the row was written; a position that exists already is
    // silently left as it is (false).
    bool insertPosition(std::uint64_t key);
    // The adaptor's code; a duplicate edge gives its duplicate-key code.
    int insertMove(std::uint64_t from, std::uint64_t to, bool isWhite, int moveValue);
    // False when the column is not an identifier or the statement failed.
    bool setPositionField(std::uint64_t key, const std::string& column, int value);
    // The column of the position as int; 0 when there is no such row.
    int getPositionField(std::uint64_t key, const std::string& column);
    // (column name, text) pairs of the edge's row joined with its child
    // position; an empty list reads every column. Empty when there is no
    // such edge or the list is not a list of identifiers.
    std::vector<std::pair<std::string, std::string>> getEdgeFields(
        std::uint64_t from, std::uint64_t to, const std::string& columns);

    bool setIsRunningJob(std::uint64_t key, int value)
    {
        return setPositionField(key, "IsRunningJob", value);
    }
    bool setStopExpanding(std::uint64_t key, int value)
    {
        return setPositionField(key, "StopExpanding", value);
    }
    int getWinValue(std::uint64_t key) { return getPositionField(key, "WinValue"); }
    bool getIsDoing(std::uint64_t key) { return getPositionField(key, "IsDoing") > 0; }
    bool getIsRunningJob(std::uint64_t key) { return getPositionField(key, "IsRunningJob") > 0; }

private:
    DatabaseAdaptor& adaptor_;
};
