#pragma once

#include <functional>
#include <map>

// Whether a command can run now and whether its menu item shows a check mark.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// The commands a document handles, by the program's command numbers. The
// window layer asks for the state of every command after each command and
// notification, and runs the chosen one.
class DocumentCommands {
public:
    using Run = std::function<void()>;
    using State = std::function<CommandState()>;

    // A later registration of the same number replaces the earlier one.
    void add(int id, Run run, State state);
    void add(int id, Run run, std::function<bool()> enabled);

    bool handles(int id) const { return commands_.count(id) != 0; }
    // Disabled or unknown commands report enabled false.
    CommandState state(int id) const;
    // Runs the command when it is known and enabled; returns whether it ran.
    bool execute(int id) const;

private:
    struct Entry {
        Run run;
        State state;
    };
    std::map<int, Entry> commands_;
};
