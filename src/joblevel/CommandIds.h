#pragma once

// Numbers of the commands the job-level run control carries out
// (JobLevelControl).
namespace CommandId {
constexpr int kRunJobLevel = 32932;
constexpr int kResumeJobLevel = 33110;
constexpr int kPauseJobLevel = 33111;
} // namespace CommandId
