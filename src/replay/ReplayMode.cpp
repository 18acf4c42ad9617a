/*
 * Maps mode ids and names to ReplayMode values through one seven-row table whose group and
 * algorithm columns fill the other fields.
 */
#include "replay/ReplayMode.h"

#include <array>
#include <stdexcept>

namespace job_level {

namespace {

struct ModeEntry {
    const char* name;
    int group;
    int algorithm;
};

// Row i is the mode with id i, since fromId and name() index the table by id.
constexpr std::array<ModeEntry, 7> kModes {{
    {"DISABLED", 0, 0},
    {"NONE", 1, 1},
    {"LOG", 2, 2},
    {"REPLAY", 3, 3},
    {"REPLAY/MCTS", 3, 4},
    {"REPLAY/UCT", 3, 4},
    {"REPLAY/PNS", 3, 6},
}};

} // namespace

ReplayMode ReplayMode::fromId(int id)
{
    if (id < 0 || id >= static_cast<int>(kModes.size()))
        throw std::invalid_argument("mode id too large!");
    const ModeEntry& entry = kModes[static_cast<std::size_t>(id)];
    return ReplayMode {id, entry.group, entry.algorithm};
}

ReplayMode ReplayMode::fromText(std::string_view text)
{
    // Exact names are tried first, so "REPLAY/MCTS" gives id 4 even though the later checks would
    // test "UCT" before "MCTS"; "MY-UCT-RUN" falls through to id 5.
    for (std::size_t id = 0; id < kModes.size(); ++id) {
        if (text == kModes[id].name)
            return fromId(static_cast<int>(id));
    }
    if (text.find("UCT") != std::string_view::npos)
        return fromId(kReplayUct);
    if (text.find("PNS") != std::string_view::npos)
        return fromId(kReplayPns);
    if (text.find("MCTS") != std::string_view::npos)
        return fromId(kReplayMcts);
    throw std::invalid_argument(std::string(text));
}

const char* ReplayMode::name() const
{
    // No range check here: id must lie from 0 to 6, as fromId ensures.
    return kModes[static_cast<std::size_t>(id)].name;
}

} // namespace job_level
