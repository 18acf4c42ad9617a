#include "ui/main/BaseStatusBar.h"

#include <QLabel>
#include <algorithm>

namespace {

// A pane that asks for its width but may be squeezed below it, so that a
// narrow window is not forced wider by its status bar; one that keeps its
// text only down to the text's width.
class PaneLabel : public QLabel {
public:
    PaneLabel(int width, bool keepsText, QWidget* parent)
        : QLabel(parent)
        , width_(width)
        , keepsText_(keepsText)
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setTextFormat(Qt::PlainText);
    }
    QSize sizeHint() const override
    {
        const QSize text = QLabel::sizeHint();
        return {std::max(width_, text.width()), text.height()};
    }
    QSize minimumSizeHint() const override
    {
        return {keepsText_ ? QLabel::sizeHint().width() : 0, QLabel::minimumSizeHint().height()};
    }

private:
    int width_;
    bool keepsText_;
};

} // namespace

BaseStatusBar::BaseStatusBar(const std::vector<Pane>& panes, QWidget* parent)
    : QStatusBar(parent)
{
    for (const Pane& pane : panes) {
        auto* label = new PaneLabel(pane.width, pane.keepsText, this);
        label->setText(QString::fromUtf8(pane.initialText));
        // A stretching pane gets its width (at least what its text needs)
        // and an equal share of what is left over; equal stretch factors
        // would give every pane the same width and cut the longer texts.
        label->setSizePolicy(
            pane.stretch ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
        addWidget(label);
        panes_.push_back(label);
    }
}

void BaseStatusBar::setPaneText(int pane, const QString& text)
{
    if (pane >= 0 && pane < paneCount())
        panes_[static_cast<std::size_t>(pane)]->setText(text);
}

QString BaseStatusBar::paneText(int pane) const
{
    return pane >= 0 && pane < paneCount() ? panes_[static_cast<std::size_t>(pane)]->text() : QString();
}

void BaseStatusBar::clearPanes()
{
    for (QLabel* pane : panes_)
        pane->clear();
}

StatusBarBasic::StatusBarBasic(QWidget* parent)
    : BaseStatusBar(
        {
            {120, true, "Doing#: 0 Total Jobs#: 0"},
            {110, true, "Game: Unknown"},
            {30, true, "Mode: Edit"},
            {10, true, "Branch:"},
            {30, true, "Node#: 0"},
            {10, true, "Move#: 0"},
            {50, true, ""},
            {50, true, ""},
        },
        parent)
{
    setObjectName(QStringLiteral("StatusBarBasic"));
}

StatusBarGo::StatusBarGo(QWidget* parent)
    : BaseStatusBar(
        {
            {50, false, ""},
            // The statistics take what the other panes leave (at least
            // their text): asking for 500 pixels as well would cut the
            // players, the result and the captures on a 1024-pixel screen.
            {0, true, ""},
            {200, false, ""},
            {200, false, ""},
            {150, false, ""},
            {170, false, "Captures: Black 0, White 0", true},
        },
        parent)
{
    setObjectName(QStringLiteral("StatusBarGo"));
    setSizeGripEnabled(false);
}
