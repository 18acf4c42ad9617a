#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class JobLevelStorage;

// The SQLite cache in front of the MySQL job-level tables. Every operation
// does nothing unless the storage caches. Rows are copied between the
// databases as quoted texts escaped for the target, keys in each engine's
// own form.
//
// Cache state of an edge (IsCached of the cached moves table): 0 its child's
// children are not cached, 1 they are, -1 marked for eviction.
class JobLevelCache {
public:
    // A flush sends one multi-row upsert whenever its text reaches this size.
    static constexpr std::size_t kFlushStatementSize = 50001;

    explicit JobLevelCache(JobLevelStorage& storage);

    // Copies the children of key (edges and positions, and their GoPositions
    // rows when kept) from MySQL unless they are cached, then marks the edges
    // into key as cached. Rows already in the cache stay as they are. False
    // when MySQL could not be read; nothing is marked then.
    bool faultInChildren(std::uint64_t key);
    // Copies the position from MySQL and returns its ParentCount; 0 when
    // MySQL has no such position (or the storage does not cache).
    int loadPosition(std::uint64_t key);
    void incrementParentCount(std::uint64_t key);
    // At every multiple of the checkpoint interval (never for 0): flush, and
    // when the flush succeeded, evict the edges without running jobs whose
    // parents are not cached, with the positions no edge leads to any more.
    // The positions in keep (a run's line of play down to its root), the
    // edges into them and the position with key 0 are never evicted: the
    // search writes to them without reading them again. True when a
    // checkpoint ran.
    bool checkpoint(std::uint64_t expansionCounter, const std::vector<std::uint64_t>& keep = {});
    // Writes every cached row into MySQL, overwriting rows that exist. False
    // when a statement failed.
    bool flush();

private:
    bool flushTable(const std::string& cacheTable, const std::string& mysqlTable,
        const std::vector<std::string>& columns);
    // The columns of the current MySQL row from first on, quoted for the
    // cache, each followed by ",".
    std::string copyValues(int first, int count) const;
    void evict(const std::vector<std::uint64_t>& keep);

    JobLevelStorage& storage_;
};
