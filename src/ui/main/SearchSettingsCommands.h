#pragma once

#include "ui/common/CommandTarget.h"

class QWidget;

// The search settings dialogs: "BFS configuration" (the Go document's
// parameter set of "Bfs.ini"), "MCTS configuration" and "Performance
// configuration" ("GoMcts.ini"). A confirmed dialog writes its file at once;
// the next run reads the new values.
class SearchSettingsCommands : public CommandTarget {
public:
    // parent may be absent; the settings objects must exist.
    explicit SearchSettingsCommands(QWidget* parent);

    bool handlesCommand(int id) const override;
    CommandState commandState(int) const override { return {true, false}; }
    void runCommand(int id) override;

private:
    QWidget* parent_;
};
