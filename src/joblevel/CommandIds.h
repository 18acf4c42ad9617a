#pragma once

// Numbers of the commands the job-level run control carries out
// (JobLevelControl).
namespace CommandId {
constexpr int kRunJobLevel = 32932;
constexpr int kResumeJobLevel = 33110;
constexpr int kPauseJobLevel = 33111;
// The dispatch simulator.
constexpr int kSimulateJobResults = 33117;
constexpr int kSimulateSelection = 33118;
constexpr int kSimulateDispatch = 33072;
// Ends the run at once and withdraws its jobs.
constexpr int kStopJobLevel = 34210;
// The stored tree into the editor, and the tables themselves.
constexpr int kMySqlLoadChildren = 33022;
constexpr int kMySqlLoadSubtree = 33023;
constexpr int kSQLiteLoadSubtree = 33030;
constexpr int kInitializeJobTables = 33135;
} // namespace CommandId
