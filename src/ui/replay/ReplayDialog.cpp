/*
 * Builds the replay tool window: a fixed-width, scrollable column of foldable groups next to the
 * replay console, with each control wired to the replay agent, the replay debug output or the
 * replay settings. Groups are registered by name, so fold states can be restored from the
 * hidden-groups list and saved to it. The constructor only builds widgets. applySettings loads the
 * saved options, picks the output mode, enables or disables the agent and restores the last mode.
 * refreshState keeps the mode box, the Play button and the listener commands in step with the
 * agent. The node, log and expression groups create listeners and then start the replay. A setting
 * is written back only when its "save … on exit" flag is set.
 */
#include "ui/replay/ReplayDialog.h"

#include "config/IniList.h"
#include "config/IniSettings.h"
#include "config/ReplaySettingsIni.h"
#include "replay/LogListener.h"
#include "replay/NodeListener.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"
#include "replay/ReplayEvent.h"
#include "ui/replay/NodeFilterExpression.h"
#include "ui/replay/ReplayConsole.h"
#include "ui/replay/ReplayController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

using job_level::replayLog;
using job_level::replayOutput;

namespace {

// refreshListeners gives a row to at most this many listeners; the ones after them get no row.
constexpr int kMaxListenerRows = 100;

// The level boxes: caption, level, and the name kept in "OutputLevels".
struct LevelBox {
    const char* caption;
    int level;
    const char* name;
};
// Order matters: the first three boxes form the first row of the output group and the next four
// the second. Three captions differ from their saved names, e.g. SEND is kept as EVSEND.
constexpr LevelBox kLevelBoxes[] = {
    {"ERROR", job_level::kLevelError, "ERROR"},
    {"INFO", job_level::kLevelInfo, "INFO"},
    {"DEBUG", job_level::kLevelDebug, "DEBUG"},
    {"EVENT", job_level::kLevelEvent, "EVENT"},
    {"SEND", job_level::kLevelEventSend, "EVSEND"},
    {"RECV", job_level::kLevelEventRecv, "EVRECV"},
    {"ARGS", job_level::kLevelEventArgs, "EVARGS"},
};

// An unknown caption falls back to the first entry, ERROR; every caller passes a caption taken
// from this table.
const LevelBox& levelBoxOf(const QString& caption)
{
    for (const LevelBox& box : kLevelBoxes)
        if (caption == QLatin1String(box.caption))
            return box;
    return kLevelBoxes[0];
}

QFont controlFont()
{
    QFont font(QStringLiteral("Serif"), 9);
    font.setStyleHint(QFont::Serif);
    return font;
}

bool contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

ReplaySettingsIni& ini()
{
    return replaySettingsIni();
}

using Value = BaseIniParser::Value;

// Adds the item to a list value or takes it out.
void setListItem(Value& value, const std::string& item, bool present)
{
    // Does nothing when the list already agrees with present. Otherwise the item is appended or
    // its first occurrence removed, e.g. [A, B] with C added gives [A, B, C], and with A removed
    // gives [B].
    std::vector<std::string> items = splitIniList(value.text());
    const bool has = contains(items, item);
    if (present == has)
        return;
    if (present)
        items.push_back(item);
    else
        items.erase(std::find(items.begin(), items.end(), item));
    value.setText(joinIniList(items));
}

// Boolean settings are stored as numbers, and any non-zero value counts as on.
bool flag(const Value& value)
{
    return value.integer() != 0;
}

} // namespace

// A titled block of rows that folds under its "-"/"+" button.
class ReplayGroup : public QWidget {
public:
    // The object name "group." plus the name lets the group be found; its rows sit in body_, which
    // folding hides.
    ReplayGroup(const QString& caption, const QString& name, QWidget* parent = nullptr)
        : QWidget(parent)
        , name_(name)
        , button_(new QToolButton)
        , body_(new QWidget)
        , rows_(new QVBoxLayout(body_))
    {
        setObjectName(QStringLiteral("group.") + name);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 4);
        layout->setSpacing(2);
        auto* header = new QHBoxLayout;
        button_->setText(QStringLiteral("-"));
        button_->setFixedSize(18, 18);
        header->addWidget(button_);
        auto* title = new QLabel(caption);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        header->addWidget(title, 1);
        layout->addLayout(header);
        rows_->setContentsMargins(20, 0, 0, 0);
        rows_->setSpacing(2);
        layout->addWidget(body_);
    }

    QToolButton* button() const { return button_; }
    const QString& name() const { return name_; }
    // A group is collapsed exactly when its body is hidden, so the button text and this state
    // cannot disagree.
    bool collapsed() const { return body_->isHidden(); }
    void setCollapsed(bool collapsed)
    {
        body_->setHidden(collapsed);
        button_->setText(collapsed ? QStringLiteral("+") : QStringLiteral("-"));
    }
    // A new row of controls, left to right.
    QHBoxLayout* addRow()
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        rows_->addLayout(row);
        return row;
    }
    QVBoxLayout* rows() const { return rows_; }

private:
    QString name_;
    QToolButton* button_;
    QWidget* body_;
    QVBoxLayout* rows_;
};

namespace {

// Every combo box uses the same font; editable ones accept typed values besides the listed items.
QComboBox* comboBox(const QStringList& items, bool editable, const QString& name)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    box->setEditable(editable);
    box->setFont(controlFont());
    // Long entries ("Both (OM+SJ)") must not widen the column of groups.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy, a box asks for room for only four characters, whatever its longest item.
    box->setMinimumContentsLength(4);
    return box;
}

QPushButton* button(const QString& caption, const QString& name)
{
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(name);
    pushButton->setFont(controlFont());
    return pushButton;
}

QCheckBox* checkBox(const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setFont(controlFont());
    return box;
}

} // namespace

// The groups live in groups_ inside a scroll area on the left; the console takes all stretch on
// the right.
ReplayDialog::ReplayDialog(ReplayController& controller, QWidget* parent)
    : QWidget(parent)
    , controller_(controller)
    , groups_(new QVBoxLayout)
    , console_(new ReplayConsole)
{
    setObjectName(QStringLiteral("ReplayDialog"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    column->setLayout(groups_);
    groups_->setContentsMargins(0, 0, 4, 0);
    scroll->setWidget(column);
    layout->addWidget(scroll);
    layout->addWidget(console_, 1);

    // The level table is built before the groups and reset in the destructor.
    replayOutput().buildLevelTable();
    buildGeneralGroup();
    buildOutputGroup();
    buildListenerGroup();
    buildNodeGroup();
    buildLogGroup();
    buildExpressionGroup();
    // The trailing stretch keeps the groups packed at the top of the column.
    groups_->addStretch(1);
    refreshListeners();
    // The column of groups is as wide as its widest row needs, never less
    // than the narrow window leaves it.
    const int columnWidth
        = std::max(column->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width(),
            kNarrowWidth - 2 * layout->contentsMargins().left());
    // Width worked through: a column hint of 230 plus a scroll bar of 15 gives 245. With
    // kNarrowWidth 260 and margins of 4, the floor is 252, so the column is 252 wide and
    // narrowWidth_ is 260.
    scroll->setFixedWidth(columnWidth);
    narrowWidth_ = columnWidth + 2 * layout->contentsMargins().left();
}

// Dump output is turned off and the level table reset. The console is detached only if the output
// still writes to this dialog's console.
ReplayDialog::~ReplayDialog()
{
    job_level::ReplayDebugOutput& output = replayOutput();
    output.setDump(false);
    if (output.console() == console_)
        output.setConsole(nullptr);
    output.resetLevelTable();
}

// groupsByName_ maps the name to the group; a second group with the same name would replace the
// first in the map.
ReplayGroup* ReplayDialog::addGroup(const QString& caption, const QString& name)
{
    auto* group = new ReplayGroup(caption, name);
    groups_->addWidget(group);
    groupsByName_[name] = group;
    // The button flips the fold state, and when saveVisibilityOnExit is set the group's name is
    // added to or taken out of hiddenGroups to match.
    connect(group->button(), &QToolButton::clicked, this, [this, name] {
        setGroupCollapsed(name, !groupCollapsed(name));
        if (flag(ini().saveVisibilityOnExit))
            setListItem(ini().hiddenGroups, name.toStdString(), groupCollapsed(name));
    });
    return group;
}

// An unknown name counts as not collapsed, and setGroupCollapsed ignores it, so stale names in
// hiddenGroups are harmless.
bool ReplayDialog::groupCollapsed(const QString& name) const
{
    auto found = groupsByName_.find(name);
    return found != groupsByName_.end() && found->second->collapsed();
}

void ReplayDialog::setGroupCollapsed(const QString& name, bool collapsed)
{
    auto found = groupsByName_.find(name);
    if (found != groupsByName_.end())
        found->second->setCollapsed(collapsed);
}

// --- General ---

void ReplayDialog::buildGeneralGroup()
{
    // "Main" is the name stored in hiddenGroups for this group.
    ReplayGroup* group = addGroup(QStringLiteral("General"), QStringLiteral("Main"));
    QHBoxLayout* row = group->addRow();
    // "LOG <Open...>" is not a mode name; chooseMode maps it to LOG and asks for a file to record
    // into.
    modeBox_ = comboBox({QStringLiteral("DISABLED"), QStringLiteral("NONE"), QStringLiteral("LOG"),
                            QStringLiteral("LOG <Open...>"), QStringLiteral("REPLAY")},
        false, QStringLiteral("modeBox"));
    row->addWidget(modeBox_, 1);
    playButton_ = button(QStringLiteral("Play"), QStringLiteral("playButton"));
    row->addWidget(playButton_);
    autoChangeNode_ = checkBox(QStringLiteral("Auto Chg.Node"), QStringLiteral("autoChangeNode"));
    row->addWidget(autoChangeNode_);
    connect(
        modeBox_, &QComboBox::activated, this, [this](int index) { chooseMode(modeBox_->itemText(index)); });
    // The button's current text decides the action: "Play" starts the replay, "Pause" makes the
    // agent not runnable; refreshState then sets the text from the agent's state.
    connect(playButton_, &QPushButton::clicked, this, [this] {
        job_level::ReplayAgent& agent = controller_.agent();
        if (playButton_->text() == QLatin1String("Play"))
            agent.startReplay();
        else
            agent.setRunnable(false);
        refreshState();
    });
    // applySettings blocks this signal when it restores the box, so loading neither logs nor
    // writes back.
    connect(autoChangeNode_, &QCheckBox::toggled, this, [](bool on) {
        replayLog(job_level::kLevelDebug) << "auto ChangeCurrentNode " << (on ? "enabled" : "disabled");
        if (flag(ini().saveGeneralOptionsOnExit))
            ini().changeCurrentNode.setReal(on ? 1 : 0);
    });
}

// Driven by the mode box. Each path ends in refreshState, so the box shows the agent's real state
// even when a step fails.
void ReplayDialog::chooseMode(const QString& text)
{
    job_level::ReplayAgent& agent = controller_.agent();
    const bool saveMode = flag(ini().saveModeOnExit);
    // DISABLED is saved as the default only once the agent is really disabled.
    if (text == QLatin1String("DISABLED")) {
        if (agent.currentMode().id != job_level::ReplayMode::kDisabled)
            agent.disable();
        if (agent.currentMode().id == job_level::ReplayMode::kDisabled && saveMode)
            ini().defaultMode.setText("DISABLED");
        refreshState();
        return;
    }
    // Every other choice needs an enabled agent; if enabling fails, the box falls back to showing
    // DISABLED.
    if (agent.currentMode().id == job_level::ReplayMode::kDisabled && !agent.enable()) {
        refreshState();
        return;
    }
    // NONE is written first and replaced by the parsed mode's name below; if the text does not
    // parse, NONE stays the saved default.
    if (saveMode)
        ini().defaultMode.setText("NONE");
    // For "LOG <Open...>" the mode is LOG, and toRecord is true, so a save dialog is shown.
    const bool openLog = text == QLatin1String("LOG <Open...>");
    const std::string modeText = openLog ? std::string("LOG") : text.toStdString();
    job_level::ReplayMode mode;
    try {
        mode = job_level::ReplayMode::fromText(modeText);
    } catch (const std::invalid_argument& error) {
        replayLog(job_level::kLevelError) << "bad mode: " << error.what();
        refreshState();
        return;
    }
    // The previous target mode is kept so a cancelled file dialog can restore it.
    const job_level::ReplayMode previous = agent.targetMode();
    if (saveMode)
        ini().defaultMode.setText(mode.name());
    replayLog(job_level::kLevelDebug) << "target mode: " << mode.name();
    agent.setTargetMode(mode);
    // Only the open-log choice and replaying modes ask for a file; other modes take effect at
    // once.
    if (openLog || mode.replays()) {
        std::optional<QString> file = controller_.chooseLog(this, openLog);
        // Cancelled: the target mode goes back to what it was, and the file is left unset.
        if (!file) {
            replayLog(job_level::kLevelDebug) << "no replay database path";
            agent.setTargetMode(previous);
        } else {
            const std::string path = QFile::encodeName(*file).toStdString();
            if (flag(ini().saveGeneralOptionsOnExit))
                ini().logDatabasePath.setText(path);
            // A log to record into only gets its database path, while a log to replay goes through
            // openLog, which may also load its record into the document.
            if (openLog)
                agent.database().setPath(path);
            else
                controller_.openLog(path);
        }
    }
    refreshState();
}

// Called after every change made here and by the controller on agent state changes.
void ReplayDialog::refreshState()
{
    job_level::ReplayAgent& agent = controller_.agent();
    const bool disabled = agent.currentMode().id == job_level::ReplayMode::kDisabled;
    // The box shows DISABLED whenever the current mode is disabled, whatever the target mode is;
    // otherwise it shows the target mode's name.
    const QString shown
        = disabled ? QStringLiteral("DISABLED") : QString::fromLatin1(agent.targetMode().name());
    int index = modeBox_->findText(shown);
    // A name not in the list is appended once, so later calls find it.
    if (index < 0) {
        // "REPLAY/UCT" and the other named replay modes are shown as they are.
        modeBox_->addItem(shown);
        index = modeBox_->count() - 1;
    }
    modeBox_->setCurrentIndex(index);
    shownMode_ = shown;
    const bool replaying = agent.currentMode().replays();
    // "Pause" appears only while the current mode replays and the agent is runnable; every other
    // state shows "Play".
    playButton_->setText(replaying && agent.runnable() ? QStringLiteral("Pause") : QStringLiteral("Play"));
    // Play is usable when the agent is enabled and either the target or the current mode replays.
    playButton_->setEnabled(!disabled && (agent.targetMode().replays() || replaying));
    // The Next, Count and Step buttons of the node, log and expression groups are disabled along
    // with the agent.
    for (QWidget* command : listenerCommands_)
        command->setEnabled(!disabled);
}

bool ReplayDialog::autoChangeNode() const
{
    return autoChangeNode_->isChecked();
}

// --- Console Output ---

void ReplayDialog::buildOutputGroup()
{
    // "OutCtrl" is the name stored in hiddenGroups for this group.
    ReplayGroup* group = addGroup(QStringLiteral("Console Output"), QStringLiteral("OutCtrl"));
    QHBoxLayout* row = group->addRow();
    outputModeBox_ = comboBox(
        {QStringLiteral("NONE"), QStringLiteral("GUI"), QStringLiteral("GUI+DUMP"), QStringLiteral("DUMP")},
        false, QStringLiteral("outputMode"));
    row->addWidget(outputModeBox_, 1);
    // The text starts as "Hide" because the console starts shown; showConsole switches it.
    showButton_ = button(QStringLiteral("Hide"), QStringLiteral("showConsole"));
    row->addWidget(showButton_);
    clearButton_ = button(QStringLiteral("Clear"), QStringLiteral("clearConsole"));
    row->addWidget(clearButton_);
    timestampBox_ = checkBox(QStringLiteral("Timestamp"), QStringLiteral("timestamp"));
    row->addWidget(timestampBox_);
    connect(outputModeBox_, &QComboBox::activated, this,
        [this](int index) { chooseOutputMode(outputModeBox_->itemText(index)); });
    connect(showButton_, &QPushButton::clicked, this, [this] { showConsole(!consoleShown()); });
    // Besides clearing the text, the output's open-line state is cleared, so the next text does
    // not count as continuing a line the console no longer shows.
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        console_->clear();
        replayOutput().clearLineOpen();
    });
    connect(timestampBox_, &QCheckBox::toggled, this, [](bool on) {
        replayOutput().setTimestamps(on);
        if (flag(ini().saveOutputOptionsOnExit))
            ini().showTimestamp.setReal(on ? 1 : 0);
    });

    // The first row takes table entries 0 to 2 (ERROR, INFO, DEBUG), the second 3 to 6 (EVENT,
    // SEND, RECV, ARGS).
    for (int line = 0; line < 2; ++line) {
        QHBoxLayout* boxes = group->addRow();
        for (std::size_t i = line == 0 ? 0 : 3; i < (line == 0 ? 3u : 7u); ++i) {
            const QString caption = QString::fromLatin1(kLevelBoxes[i].caption);
            QCheckBox* box = checkBox(caption, QStringLiteral("level.") + caption);
            levelBoxes_[caption] = box;
            boxes->addWidget(box);
            connect(box, &QCheckBox::toggled, this, [this, caption](bool on) { setLevel(caption, on); });
        }
        boxes->addStretch(1);
    }
}

// The caption captured per box finds its table entry, which gives the level and the saved name.
void ReplayDialog::setLevel(const QString& caption, bool on)
{
    const LevelBox& box = levelBoxOf(caption);
    job_level::ReplayDebugOutput& output = replayOutput();
    // The change is announced and saved in OutputLevels only when setLevelEnabled returns true.
    if (output.setLevelEnabled(box.level, on)) {
        output.stream(job_level::kLevelPlain)
            << "output tag [" << box.name << "] " << (on ? "enabled" : "disabled");
        if (flag(ini().saveOutputLevelOnExit))
            setListItem(ini().outputLevels, box.name, on);
    }
    // Boxes whose level is at or above kLevelEvent also recompute the derived event levels, which
    // depend on several boxes at once.
    if (box.level >= job_level::kLevelEvent)
        synchroniseLevels(true);
}

// With on false, every level from kLevelError up to kLevelCount is turned off. With on true,
// levels follow the boxes and the send and receive event lists in the settings.
void ReplayDialog::synchroniseLevels(bool on)
{
    job_level::ReplayDebugOutput& output = replayOutput();
    if (!on) {
        for (int level = job_level::kLevelError; level < job_level::kLevelCount; ++level)
            output.setLevelEnabled(level, false);
        return;
    }
    auto checked
        = [this](const char* caption) { return levelBoxes_.at(QString::fromLatin1(caption))->isChecked(); };
    output.setLevelEnabled(job_level::kLevelError, checked("ERROR"));
    output.setLevelEnabled(job_level::kLevelInfo, checked("INFO"));
    output.setLevelEnabled(job_level::kLevelDebug, checked("DEBUG"));
    output.setLevelEnabled(job_level::kLevelEvent, checked("EVENT"));
    output.setLevelEnabled(job_level::kLevelEventArgs, checked("ARGS"));
    // SEND and RECV take effect only with EVENT checked, and so do the argument levels derived
    // below.
    const bool events = checked("EVENT");
    const bool send = events && checked("SEND");
    const bool receive = events && checked("RECV");
    const bool arguments = events && checked("ARGS");
    output.setLevelEnabled(job_level::kLevelEventSend, send);
    output.setLevelEnabled(job_level::kLevelEventRecv, receive);
    output.setLevelEnabled(9, arguments);
    output.setLevelEnabled(10, arguments);
    const std::vector<std::string> sent = splitIniList(ini().outputSendEvents.text());
    const std::vector<std::string> received = splitIniList(ini().outputRecvEvents.text());
    const char* sendNames[] = {"SJ", "AJ", "SJI", "SW"};
    const char* receiveNames[] = {"OAW", "OM", "OJAD", "OJD"};
    // Each named event has two levels in a row: its own and then its arguments. For i = 1 ("AJ"),
    // kLevelSubmitJob+2 is on when SEND applies and AJ is in outputSendEvents, and
    // kLevelSubmitJob+3 when ARGS also applies.
    for (int i = 0; i < 4; ++i) {
        const bool sendOn = contains(sent, sendNames[i]);
        output.setLevelEnabled(job_level::kLevelSubmitJob + 2 * i, send && sendOn);
        output.setLevelEnabled(job_level::kLevelSubmitJob + 2 * i + 1, arguments && sendOn);
        const bool receiveOn = contains(received, receiveNames[i]);
        output.setLevelEnabled(job_level::kLevelAvailableWorker + 2 * i, receive && receiveOn);
        output.setLevelEnabled(job_level::kLevelAvailableWorker + 2 * i + 1, arguments && receiveOn);
    }
}

// Called by the output mode box and by applySettings; guiOutput_ and dumpOutput_ record the state
// last applied, so only real changes touch the console or the dump.
void ReplayDialog::chooseOutputMode(const QString& text)
{
    job_level::ReplayDebugOutput& output = replayOutput();
    replayLog(job_level::kLevelDebug) << "output mode changed to " << text.toStdString();
    // Matched as substrings: "GUI+DUMP" sets both, "NONE" neither.
    const bool gui = text.contains(QLatin1String("GUI"));
    const bool dump = text.contains(QLatin1String("DUMP"));
    // The stop message is logged before the console is detached and the start message after it is
    // attached, so both reach the console.
    if (gui != guiOutput_) {
        if (!gui) {
            replayLog(job_level::kLevelInfo) << "stop logging to console ...";
            output.setConsole(nullptr);
            showConsole(false);
        } else {
            output.setConsole(console_);
            replayLog(job_level::kLevelInfo) << "start logging to console ...";
            showConsole(true);
        }
        guiOutput_ = gui;
    }
    if (dump != dumpOutput_) {
        output.setDump(dump);
        dumpOutput_ = dump;
    }
    // With neither console nor dump, all levels are turned off; otherwise they are rebuilt from
    // the boxes.
    synchroniseLevels(gui || dump);
    showButton_->setEnabled(gui);
    clearButton_->setEnabled(gui);
    // Keeps the box in step when the mode comes from applySettings and not from the box.
    outputModeBox_->setCurrentIndex(outputModeBox_->findText(text));
    if (flag(ini().saveOutputOptionsOnExit))
        ini().outputMode.setText(text.toStdString());
}

bool ReplayDialog::consoleShown() const
{
    return !console_->isHidden();
}

// When the dialog sits in its own top-level window, that window is resized with its right edge
// fixed.
void ReplayDialog::showConsole(bool show)
{
    if (show == consoleShown())
        return;
    // window() is this dialog itself when it has no top-level parent; then only the console is
    // shown or hidden.
    QWidget* frame = window();
    const QRect outer = frame->geometry();
    if (show) {
        console_->show();
        showButton_->setText(QStringLiteral("Hide"));
        // Left edge is right + 1 − width: with right at 999 and a width of 260, the window spans
        // 740 to 999.
        if (frame != this)
            frame->setGeometry(outer.right() + 1 - wideWidth_, outer.top(), wideWidth_, outer.height());
        // Scrolls to the newest output, which may have arrived while the console was hidden.
        console_->verticalScrollBar()->setValue(console_->verticalScrollBar()->maximum());
    } else {
        // The wide width is remembered before hiding, never below narrowWidth_, and used again
        // when the console is shown.
        if (frame != this)
            wideWidth_ = std::max(outer.width(), narrowWidth_);
        console_->hide();
        showButton_->setText(QStringLiteral("Show"));
        if (frame != this)
            frame->setGeometry(outer.right() + 1 - narrowWidth_, outer.top(), narrowWidth_, outer.height());
    }
}

// --- Event Listeners ---

void ReplayDialog::buildListenerGroup()
{
    // The rows live in their own widget so refreshListeners can rebuild them without touching the
    // group.
    ReplayGroup* group = addGroup(QStringLiteral("Event Listeners"), QStringLiteral("EvLCtrl"));
    listenerRows_ = new QWidget;
    auto* rows = new QVBoxLayout(listenerRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    group->rows()->addWidget(listenerRows_);
}

// Rebuilds the rows from the current listener list each time it is called.
void ReplayDialog::refreshListeners()
{
    auto* rows = static_cast<QVBoxLayout*>(listenerRows_->layout());
    // Items are taken until the layout is empty. deleteLater defers each row's deletion to the
    // event loop, so a row is not destroyed while one of its own signals may still be running.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    listenerBoxes_.clear();
    const std::vector<job_level::ReplayEvent::Listener*>& listeners = job_level::ReplayEvent::listeners();
    // Only the first kMaxListenerRows listeners get a row.
    const std::size_t shown = std::min<std::size_t>(listeners.size(), kMaxListenerRows);
    for (std::size_t i = 0; i < shown; ++i) {
        job_level::ReplayEvent::Listener* listener = listeners[i];
        const std::uint64_t serial = listener->serial();
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        QCheckBox* box = checkBox(QString::fromStdString(listener->getName()), QStringLiteral("listener"));
        box->setChecked(listener->enabled());
        line->addWidget(box, 1);
        QPushButton* configure = button(QStringLiteral("..."), QStringLiteral("configureListener"));
        configure->setFixedWidth(28);
        line->addWidget(configure);
        rows->addWidget(row);
        listenerBoxes_.push_back(box);
        // The row names its listener by serial: the listener may be gone
        // by the time the row is used.
        auto find = [serial]() -> job_level::ReplayEvent::Listener* {
            for (job_level::ReplayEvent::Listener* candidate : job_level::ReplayEvent::listeners())
                if (candidate->serial() == serial)
                    return candidate;
            return nullptr;
        };
        // clicked is emitted only on user action, so setChecked when the row is built does not
        // enable or disable the listener again.
        connect(box, &QCheckBox::clicked, this, [find](bool on) {
            job_level::ReplayEvent::Listener* target = find();
            if (!target)
                return;
            const std::string name = target->getName();
            if (on)
                target->enable();
            else
                target->disable();
            replayLog(job_level::kLevelInfo) << name << (on ? " has beed enabled" : " has beed disabled");
        });
        connect(configure, &QPushButton::clicked, this, [find] {
            if (job_level::ReplayEvent::Listener* target = find())
                target->configure();
        });
    }
}

// --- New Node ---

ReplayDialog::NodeRow ReplayDialog::addNodeRow(ReplayGroup* group, const QString& caption,
    const QStringList& values, const QStringList& second, const QString& after)
{
    // Each row is an include box 70 wide, an editable value box, an optional fixed second box, an
    // optional trailing label and an "Inv" box. With no second list, row.second keeps its default,
    // and resetNodeGroup checks it before use.
    NodeRow row;
    QHBoxLayout* line = group->addRow();
    row.include = checkBox(caption, QStringLiteral("node.") + caption);
    row.include->setFixedWidth(70);
    line->addWidget(row.include);
    row.value = comboBox(values, true, QStringLiteral("node.") + caption + QStringLiteral(".value"));
    line->addWidget(row.value, 1);
    // Only the Type and Winner rows get a second box.
    if (!second.isEmpty()) {
        row.second = comboBox(second, false, QStringLiteral("node.") + caption + QStringLiteral(".second"));
        line->addWidget(row.second);
    }
    if (!after.isEmpty())
        line->addWidget(new QLabel(after));
    row.invert = checkBox(QStringLiteral("Inv"), QStringLiteral("node.") + caption + QStringLiteral(".inv"));
    line->addWidget(row.invert);
    return row;
}

void ReplayDialog::buildNodeGroup()
{
    // "NodeF" is the name stored in hiddenGroups for this group.
    ReplayGroup* group = addGroup(QStringLiteral("New Node"), QStringLiteral("NodeF"));
    QPushButton* reset = button(QStringLiteral("R"), QStringLiteral("nodeReset"));
    reset->setFixedWidth(24);
    group->addRow()->addWidget(reset, 0, Qt::AlignLeft);
    typeRow_ = addNodeRow(group, QStringLiteral("Type"),
        {QStringLiteral("black"), QStringLiteral("white"), QStringLiteral("current"),
            QStringLiteral("opponent")},
        {QStringLiteral("color"), QStringLiteral("type")});
    winrateRow_ = addNodeRow(group, QStringLiteral("Winrate"),
        {QStringLiteral(">=0.85"), QStringLiteral(">=0.25 && <=0.75"), QStringLiteral("<=0.25 || >=0.75")});
    proofRow_ = addNodeRow(
        group, QStringLiteral("Pn/Dn"), {QStringLiteral("Pn>=10 && Dn<=5"), QStringLiteral("P==22 || D==3")});
    winnerRow_ = addNodeRow(group, QStringLiteral("Winner"),
        {QStringLiteral("black"), QStringLiteral("white"), QStringLiteral("unknown")},
        {QStringLiteral("color")});
    hashRow_ = addNodeRow(group, QStringLiteral("Hash"), {QStringLiteral("##HashKey##")});
    holdsRow_ = addNodeRow(group, QStringLiteral("Holds"),
        {QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("5000")}, {},
        QStringLiteral("times"));

    QHBoxLayout* line = group->addRow();
    QPushButton* next = button(QStringLiteral("Next..."), QStringLiteral("nodeNext"));
    QPushButton* count = button(QStringLiteral("Count"), QStringLiteral("nodeCount"));
    nodeJoiner_ = comboBox({QStringLiteral("&&"), QStringLiteral("||")}, false, QStringLiteral("nodeJoiner"));
    QPushButton* step = button(QStringLiteral("Step"), QStringLiteral("nodeStep"));
    nodeSteps_ = comboBox({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("50"),
                              QStringLiteral("100"), QStringLiteral("500")},
        true, QStringLiteral("nodeSteps"));
    for (QWidget* widget : std::initializer_list<QWidget*> {next, count, nodeJoiner_, step, nodeSteps_})
        line->addWidget(widget);
    // These buttons are enabled or disabled by refreshState along with the agent.
    listenerCommands_.insert(listenerCommands_.end(), {next, count, step});

    connect(reset, &QPushButton::clicked, this, [this] { resetNodeGroup(); });
    // Takes the last character of "&&" or "||", giving '&' or '|'.
    auto joinerOf = [](const QComboBox* box) { return box->currentText().toStdString().back(); };
    connect(next, &QPushButton::clicked, this,
        [this, joinerOf] { listenForNode(nodeExpression().toStdString(), joinerOf(nodeJoiner_), true); });
    connect(count, &QPushButton::clicked, this,
        [this, joinerOf] { listenForNode(nodeExpression().toStdString(), joinerOf(nodeJoiner_), false); });
    connect(step, &QPushButton::clicked, this, [this] {
        // Builds "next(N)" from the steps box, e.g. "10" gives "next(10)", with a blank joiner;
        // the text is not checked here, and createNodeListener reports errors.
        listenForNode("next(" + nodeSteps_->currentText().trimmed().toStdString() + ")", ' ', true);
    });
}

void ReplayDialog::resetNodeGroup()
{
    // Every row goes back to unchecked, not inverted, and its first value.
    for (NodeRow* row : {&typeRow_, &winrateRow_, &proofRow_, &winnerRow_, &hashRow_, &holdsRow_}) {
        row->include->setChecked(false);
        row->invert->setChecked(false);
        row->value->setCurrentIndex(0);
        // The edit text is set too, because an editable box may show typed text that is not one of
        // its items.
        row->value->setEditText(row->value->itemText(0));
        if (row->second)
            row->second->setCurrentIndex(0);
    }
    nodeJoiner_->setCurrentIndex(0);
    nodeSteps_->setCurrentIndex(0);
    nodeSteps_->setEditText(nodeSteps_->itemText(0));
    replayLog(job_level::kLevelDebug) << "NewNode Filter reset";
}

// The row states and texts are copied into a NodeFilter, and nodeFilterExpression turns it into
// the condition text; Next passes finder true and Count false.
QString ReplayDialog::nodeExpression() const
{
    NodeFilter filter;
    auto read = [](const NodeRow& row) {
        return NodeFilter::Row {row.include->isChecked(), row.invert->isChecked()};
    };
    auto text = [](const QComboBox* box) { return box->currentText().toStdString(); };
    filter.type = read(typeRow_);
    filter.typeValue = text(typeRow_.value);
    filter.typeAttribute = text(typeRow_.second);
    filter.winrate = read(winrateRow_);
    filter.winrateText = text(winrateRow_.value);
    filter.proofNumbers = read(proofRow_);
    filter.proofNumbersText = text(proofRow_.value);
    filter.winner = read(winnerRow_);
    filter.winnerValue = text(winnerRow_.value);
    filter.hash = read(hashRow_);
    filter.hashText = text(hashRow_.value);
    filter.holds = read(holdsRow_);
    filter.holdsCount = text(holdsRow_.value);
    filter.joiner = text(nodeJoiner_);
    return QString::fromStdString(nodeFilterExpression(filter));
}

// The replay starts only if the listener is accepted; otherwise the error text is logged at debug
// level.
void ReplayDialog::listenForNode(const std::string& text, char joiner, bool finder)
{
    std::string error;
    // finder true comes from the Next buttons and the Step button, false from the Count buttons.
    if (job_level::createNodeListener(text, joiner, finder, &error))
        controller_.agent().startReplay();
    else
        replayLog(job_level::kLevelDebug) << "condition not accepted: " << text << ": " << error;
}

// --- Replay Log ---

void ReplayDialog::buildLogGroup()
{
    // "LogF" is the name stored in hiddenGroups for this group.
    ReplayGroup* group = addGroup(QStringLiteral("Replay Log"), QStringLiteral("LogF"));
    QPushButton* reset = button(QStringLiteral("R"), QStringLiteral("logReset"));
    reset->setFixedWidth(24);
    QHBoxLayout* line = group->addRow();
    line->addWidget(reset);
    QPushButton* next = button(QStringLiteral("Next..."), QStringLiteral("logNext"));
    logKind_ = comboBox(
        {QStringLiteral("Both (OM+SJ)"), QStringLiteral("Input (OM)"), QStringLiteral("Output (SJ)")}, false,
        QStringLiteral("logKind"));
    QPushButton* step = button(QStringLiteral("Step"), QStringLiteral("logStep"));
    logSteps_
        = comboBox({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("100"),
                       QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("5000")},
            true, QStringLiteral("logSteps"));
    for (QWidget* widget : std::initializer_list<QWidget*> {next, logKind_, step, logSteps_})
        line->addWidget(widget);
    // Added to the buttons refreshState enables and disables with the agent.
    listenerCommands_.insert(listenerCommands_.end(), {next, step});
    connect(reset, &QPushButton::clicked, this, [this] { resetLogGroup(); });
    connect(next, &QPushButton::clicked, this, [this] { listenForLogRows(false); });
    connect(step, &QPushButton::clicked, this, [this] { listenForLogRows(true); });
}

void ReplayDialog::resetLogGroup()
{
    logKind_->setCurrentIndex(0);
    logSteps_->setCurrentIndex(0);
    logSteps_->setEditText(logSteps_->itemText(0));
}

// Step asks for a listener over a number of rows, Next for the next row of the chosen kind. The
// replay is started once the listener is enabled.
void ReplayDialog::listenForLogRows(bool steps)
{
    if (steps) {
        bool number = false;
        // The count must be a positive integer: " 50 " gives 50, while "abc" and "0" are rejected
        // without starting anything.
        const int count = logSteps_->currentText().trimmed().toInt(&number);
        if (!number || count <= 0) {
            replayLog(job_level::kLevelError)
                << "not a step count: " << logSteps_->currentText().toStdString();
            return;
        }
        job_level::LogListener::forSteps(count)->enable();
    } else {
        // The first letter picks the rows: 'I' (Input) gives result rows, 'O' (Output) gives
        // dispatch rows, and 'B' (Both) gives both masks joined.
        const QChar kind = logKind_->currentText().at(0);
        const std::int32_t mask = kind == QLatin1Char('I') ? job_level::LogListener::kResultRows
            : kind == QLatin1Char('O')
            ? job_level::LogListener::kDispatchRows
            : job_level::LogListener::kResultRows | job_level::LogListener::kDispatchRows;
        job_level::LogListener::forNextRow(mask)->enable();
    }
    controller_.agent().startReplay();
}

// --- Expression ---

void ReplayDialog::buildExpressionGroup()
{
    ReplayGroup* group = addGroup(QStringLiteral("Expression"), QStringLiteral("ExprF"));
    // The same starting text is put back by this group's R button.
    expression_ = new QLineEdit(QStringLiteral("##ConditionExpression##"));
    expression_->setObjectName(QStringLiteral("expression"));
    expression_->setFont(controlFont());
    group->addRow()->addWidget(expression_);
    QHBoxLayout* line = group->addRow();
    QPushButton* next = button(QStringLiteral("Next..."), QStringLiteral("expressionNext"));
    QPushButton* count = button(QStringLiteral("Count"), QStringLiteral("expressionCount"));
    expressionJoiner_
        = comboBox({QStringLiteral("&&"), QStringLiteral("||")}, false, QStringLiteral("expressionJoiner"));
    QPushButton* reset = button(QStringLiteral("R"), QStringLiteral("expressionReset"));
    reset->setFixedWidth(24);
    for (QWidget* widget : std::initializer_list<QWidget*> {next, count, expressionJoiner_, reset})
        line->addWidget(widget);
    line->addStretch(1);
    listenerCommands_.insert(listenerCommands_.end(), {next, count});
    // As with the node joiner, the last character of "&&" or "||" is passed on.
    auto joiner = [this] { return expressionJoiner_->currentText().toStdString().back(); };
    connect(next, &QPushButton::clicked, this,
        [this, joiner] { listenForNode(expression_->text().toStdString(), joiner(), true); });
    connect(count, &QPushButton::clicked, this,
        [this, joiner] { listenForNode(expression_->text().toStdString(), joiner(), false); });
    connect(reset, &QPushButton::clicked, this, [this] {
        expression_->setText(QStringLiteral("##ConditionExpression##"));
        expressionJoiner_->setCurrentIndex(0);
    });
}

// --- start-up ---

void ReplayDialog::applySettings()
{
    ReplaySettingsIni& settings = ini();
    // Names in hiddenGroups that match no group are ignored.
    for (const std::string& name : splitIniList(settings.hiddenGroups.text()))
        setGroupCollapsed(QString::fromStdString(name), true);
    {
        // Blocked so restoring the box neither logs nor writes the setting back.
        QSignalBlocker quiet(autoChangeNode_);
        autoChangeNode_->setChecked(flag(settings.changeCurrentNode));
    }
    // Not blocked: if the value changes, the toggled handler runs. The next line sets the output
    // directly because an unchanged box emits nothing.
    timestampBox_->setChecked(flag(settings.showTimestamp));
    // Each level box is blocked while restored, and its level is set directly; the derived event
    // levels are rebuilt by chooseOutputMode below.
    replayOutput().setTimestamps(timestampBox_->isChecked());
    const std::vector<std::string> levels = splitIniList(settings.outputLevels.text());
    for (const LevelBox& box : kLevelBoxes) {
        QCheckBox* check = levelBoxes_.at(QString::fromLatin1(box.caption));
        QSignalBlocker quiet(check);
        check->setChecked(contains(levels, box.name));
        replayOutput().setLevelEnabled(box.level, check->isChecked());
    }
    const std::vector<std::string> modes = splitIniList(settings.outputMode.text());
    // GUI is the default. A DUMP entry gives GUI+DUMP when GUI is also listed and DUMP alone
    // otherwise; NONE applies only without DUMP.
    QString outputMode = QStringLiteral("GUI");
    if (contains(modes, "DUMP"))
        outputMode = contains(modes, "GUI") ? QStringLiteral("GUI+DUMP") : QStringLiteral("DUMP");
    else if (contains(modes, "NONE"))
        outputMode = QStringLiteral("NONE");
    // The console starts shown and, for NONE and DUMP, is hidden by the choice.
    guiOutput_ = false;
    // With guiOutput_ reset, a GUI mode counts as a change, so the console is attached and the
    // start message logged. For NONE and DUMP nothing changes, so the console is hidden below.
    console_->show();
    chooseOutputMode(outputMode);
    // showConsole also shrinks a separate window to the narrow width.
    if (!guiOutput_)
        showConsole(false);

    // The replay mode of the last session.
    job_level::ReplayAgent& agent = controller_.agent();
    // LOG is the fallback when the saved mode does not parse.
    job_level::ReplayMode mode = job_level::ReplayMode::fromId(job_level::ReplayMode::kLog);
    try {
        mode = job_level::ReplayMode::fromText(settings.defaultMode.text());
    } catch (const std::invalid_argument& error) {
        replayLog(job_level::kLevelError) << "bad mode: " << error.what();
    }
    const bool wantEnabled = mode.id != job_level::ReplayMode::kDisabled;
    const bool isEnabled = agent.currentMode().id != job_level::ReplayMode::kDisabled;
    // enable or disable is called only when the agent's state differs from the saved one; a
    // failure is logged, and the agent is left as it was.
    if (wantEnabled != isEnabled && !(wantEnabled ? agent.enable() : agent.disable())) {
        replayLog(job_level::kLevelError)
            << "init: try to " << (wantEnabled ? "enable" : "disable") << " ReplayAgent, but failed";
        replayLog(job_level::kLevelInfo)
            << "ReplayAgent is " << (isEnabled ? "enabled" : "disabled") << " now, the GUI may be incorrect!";
    }
    if (wantEnabled && agent.currentMode().id != job_level::ReplayMode::kDisabled) {
        const std::string path = settings.logDatabasePath.text();
        // A replaying mode with no saved database path falls back to NONE before it becomes the
        // target mode.
        if (mode.replays() && path.empty()) {
            replayLog(job_level::kLevelError) << "no default database for default mode: REPLAY";
            mode = job_level::ReplayMode::fromId(job_level::ReplayMode::kNone);
        }
        agent.setTargetMode(mode);
        // A log to record into is named afresh for every run; only a log
        // to play is opened again.
        if (mode.replays())
            controller_.openLog(path);
    }
    // Brings the mode box and the buttons in line with what the agent ended up in.
    refreshState();
}
