# Job-level tables of the shared MySQL database. Keys are unsigned 64-bit
# numbers. The search algorithm adds its own double columns to Moves after
# this script. IsCached and RecentlyUsed are used only by SQLite caches; they
# are here so that the single-thread indexes can be made on these tables too.
#
# ParentCount starts at 1: without a cache the edge that creates a position
# is its first parent, and no later edge is counted.

CREATE TABLE IF NOT EXISTS Positions (
    Hashkey BIGINT UNSIGNED NOT NULL PRIMARY KEY,
    WinValue INT NOT NULL DEFAULT 0,
    IsDoing INT NOT NULL DEFAULT 0,
    IsRunningJob INT NOT NULL DEFAULT 0,
    StopExpanding INT NOT NULL DEFAULT 0,
    ParentCount INT NOT NULL DEFAULT 1
) ENGINE = InnoDB;

CREATE TABLE IF NOT EXISTS Moves (
    MoveId INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    FromHashkey BIGINT UNSIGNED NOT NULL,
    ToHashkey BIGINT UNSIGNED NOT NULL,
    IsWhiteMove INT NOT NULL DEFAULT 0,
    MoveValue INT NOT NULL DEFAULT 0,
    MoveCount INT NOT NULL DEFAULT 0,
    JobCount INT NOT NULL DEFAULT 0,
    IsCached INT NOT NULL DEFAULT 0,
    RecentlyUsed INT NOT NULL DEFAULT 0,
    UNIQUE KEY Index_Moves_FromHashkey_ToHashkey (FromHashkey, ToHashkey),
    KEY Index_Moves_ToHashkey (ToHashkey),
    KEY Index_Moves_JobCount (JobCount)
) ENGINE = InnoDB;
