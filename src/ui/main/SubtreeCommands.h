#pragma once

#include "ui/common/CommandTarget.h"

#include <QString>
#include <functional>

class CBaseEditorDoc;
class FrameDialogs;
class QComboBox;
class QWidget;

// Sub-tree files: splitting a record file into "TopTree.sgf" and its
// sub-tree files (kSplitFile, the limit from the box kSplitLimitBox), and
// opening the sub-tree file of the current node in a new instance of the
// program (kOpenSubtree).
class SubtreeCommands : public CommandTarget {
public:
    // Opens a record in this program (asking to save first); starts another
    // instance of the program on a record. Both answer whether it worked.
    using Open = std::function<bool(const QString& path)>;
    using Launch = std::function<bool(const QString& path)>;

    // Everything given must outlive the commands; limitBox may be absent.
    SubtreeCommands(CBaseEditorDoc& document, FrameDialogs& dialogs, QWidget* parent, QComboBox* limitBox,
        Open open, Launch launch);

    bool handlesCommand(int id) const override;
    CommandState commandState(int) const override { return {true, false}; }
    void runCommand(int id) override;

    // Starts a new instance of this program with the record as its only
    // argument, directly (no shell).
    static bool launchProgram(const QString& path);

private:
    void openSubtree();
    void splitFile();
    long long limitFromBox();
    void showError(const QString& text);

    CBaseEditorDoc& document_;
    FrameDialogs& dialogs_;
    QWidget* parent_;
    QComboBox* limitBox_;
    Open open_;
    Launch launch_;
};
