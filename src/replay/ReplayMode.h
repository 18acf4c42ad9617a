#pragma once

#include <string>
#include <string_view>

namespace job_level {

// What the replay agent does with a run. Behaviour depends on the group
// only; the id names the mode (messages, settings, entry points).
struct ReplayMode {
    enum Id : int {
        kDisabled = 0,
        kNone = 1,
        kLog = 2,
        kReplay = 3,
        kReplayMcts = 4,
        kReplayUct = 5,
        kReplayPns = 6,
    };
    // The groups: not in the chain, passing through, recording, answering from a log.
    enum Group : int { kGroupDisabled = 0, kGroupNone = 1, kGroupLog = 2, kGroupReplay = 3 };

    int id = kDisabled;
    int group = kGroupDisabled;
    // "REPLAY/MCTS" and "REPLAY/UCT" share algorithm 4: both replay the UCT run.
    int algorithm = 0;

    // The mode of an id from 0 to 6; std::invalid_argument "mode id too
    // large!" for 7 or more (and for a negative id).
    static ReplayMode fromId(int id);
    // An exact name of the table, else a text containing "UCT" (id 5), else
    // "PNS" (6), else "MCTS" (4), in that order; std::invalid_argument with
    // the text itself as message otherwise.
    static ReplayMode fromText(std::string_view text);

    const char* name() const;
    bool replays() const { return group == kGroupReplay; }
    bool logs() const { return group == kGroupLog; }

    friend bool operator==(const ReplayMode& a, const ReplayMode& b) { return a.id == b.id; }
};

} // namespace job_level
