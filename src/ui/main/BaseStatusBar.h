#pragma once

#include "ui/main/Showable.h"

#include <QStatusBar>
#include <vector>

class QLabel;

// A status bar of text panes addressed by index.
class BaseStatusBar : public QStatusBar, public Showable {
    Q_OBJECT
public:
    struct Pane {
        int width; // pixels the pane asks for
        bool stretch; // takes a share of the width left over
        const char* initialText;
        // Never squeezed below its text (a narrow window cuts the other
        // panes first).
        bool keepsText = false;
    };

    BaseStatusBar(const std::vector<Pane>& panes, QWidget* parent);

    int paneCount() const { return static_cast<int>(panes_.size()); }
    // Indices outside the bar are ignored.
    void setPaneText(int pane, const QString& text);
    QString paneText(int pane) const;
    // Every pane empty.
    void clearPanes();

    void toggleVisible() override { setHidden(!isHidden()); }
    bool isVisible() const override { return !isHidden(); }

private:
    std::vector<QLabel*> panes_;
};

// The eight panes of the basic bar: job counts, game, mode, branch, node,
// move, hotkey, jobs of the current node.
class StatusBarBasic : public BaseStatusBar {
    Q_OBJECT
public:
    explicit StatusBarBasic(QWidget* parent);
};

// The panes of the Go bar: job-level state and statistics, the black and
// white players, the result, the captured stones (PrisonerPane).
class StatusBarGo : public BaseStatusBar {
    Q_OBJECT
public:
    explicit StatusBarGo(QWidget* parent);
};
