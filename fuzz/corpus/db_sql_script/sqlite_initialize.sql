# Job-level tables of the SQLite storage modes: the cache in front of the
# MySQL tables, or the only copy. Keys are unsigned 64-bit numbers in decimal
# text. IsCached and RecentlyUsed belong to the cache; the search algorithm
# adds its own double columns to Moves after this script.
#
# ParentCount starts at 0 here: in the cache every edge inserted into Moves
# adds 1 to the ParentCount of its child.

CREATE TABLE IF NOT EXISTS Positions (
    Hashkey TEXT NOT NULL PRIMARY KEY,
    WinValue INT NOT NULL DEFAULT 0,
    IsDoing INT NOT NULL DEFAULT 0,
    IsRunningJob INT NOT NULL DEFAULT 0,
    StopExpanding INT NOT NULL DEFAULT 0,
    ParentCount INT NOT NULL DEFAULT 0
);

/* MoveId never reuses an id, also after rows were evicted from the cache, so
   that a flush into MySQL never overwrites another edge. */
CREATE TABLE IF NOT EXISTS Moves (
    MoveId INTEGER PRIMARY KEY AUTOINCREMENT,
    FromHashkey TEXT NOT NULL,
    ToHashkey TEXT NOT NULL,
    IsWhiteMove INT NOT NULL DEFAULT 0,
    MoveValue INT NOT NULL DEFAULT 0,
    MoveCount INT NOT NULL DEFAULT 0,
    JobCount INT NOT NULL DEFAULT 0,
    IsCached INT NOT NULL DEFAULT 0,
    RecentlyUsed INT NOT NULL DEFAULT 0,
    UNIQUE (FromHashkey, ToHashkey)
);

CREATE INDEX IF NOT EXISTS Index_Moves_ToHashkey ON Moves(ToHashkey);

# A row inserted with MoveId 0 gets the next id, as in MySQL.
DELIMITER $$
CREATE TRIGGER IF NOT EXISTS Moves_NumberZeroMoveId AFTER INSERT ON Moves WHEN NEW.MoveId = 0
BEGIN
    UPDATE Moves SET MoveId = 1 + (SELECT MAX(Id) FROM (
        SELECT MAX(MoveId) AS Id FROM Moves
        UNION ALL SELECT seq AS Id FROM sqlite_sequence WHERE name = 'Moves'))
    WHERE MoveId = 0;
END$$
DELIMITER ;
