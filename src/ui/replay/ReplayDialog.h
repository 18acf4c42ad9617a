#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReplayConsole;
class ReplayController;
class ReplayGroup;

// The content of the "Job-Level Replay Dialog" tool window, from which
// replays are run and steered: the replay mode and its log, play and
// pause, the replay output (console, dump file, levels), the listener
// list, and the log and node listeners made from ready-made conditions or
// a typed expression. Groups are stacked on the left, each folding under
// its "-"/"+" button; the console fills the right.
//
// While its GUI output is on, its console is the replay output's console
// target. Options come from and go to "JobReplay.ini". The controller must
// outlive the window.
class ReplayDialog : public QWidget {
    Q_OBJECT
public:
    // The narrowest the window gets while the console is hidden (wider when
    // the groups need it).
    static constexpr int kNarrowWidth = 325;

    explicit ReplayDialog(ReplayController& controller, QWidget* parent = nullptr);
    // Closes the dump and leaves the replay output writing nowhere.
    ~ReplayDialog() override;

    // Start-up from "JobReplay.ini": folded groups, "Auto Chg.Node",
    // "Timestamp", the level boxes and the output mode; then the replay
    // mode of "DefaultMode" (with "LogDatabasePath" for a replay).
    void applySettings();

    // The listener rows follow the listener registry.
    void refreshListeners();
    // The mode box shows the target mode; the play button reads "Play" or
    // "Pause" and is enabled only while a replay mode is chosen; the
    // listener commands only while the agent is enabled.
    void refreshState();
    bool autoChangeNode() const;

    // The user's choice in the mode box, by its text ("LOG <Open...>" asks
    // for the log to record into; a replay mode for the log to play).
    void chooseMode(const QString& text);
    // The output-mode box: "NONE", "GUI", "GUI+DUMP", "DUMP".
    void chooseOutputMode(const QString& text);

    ReplayConsole& console() const { return *console_; }
    bool consoleShown() const;
    QComboBox& modeBox() const { return *modeBox_; }
    QPushButton& playButton() const { return *playButton_; }
    QComboBox& outputModeBox() const { return *outputModeBox_; }
    // A level box by its caption ("ERROR" ... "ARGS").
    QCheckBox& levelBox(const QString& caption) const { return *levelBoxes_.at(caption); }
    // The check boxes of the listener list, in registry order.
    const std::vector<QCheckBox*>& listenerBoxes() const { return listenerBoxes_; }
    // Whether a group is folded, by its settings name ("Main" ... "ExprF").
    bool groupCollapsed(const QString& name) const;
    void setGroupCollapsed(const QString& name, bool collapsed);

private:
    struct NodeRow {
        QCheckBox* include = nullptr;
        QCheckBox* invert = nullptr;
        QComboBox* value = nullptr;
        QComboBox* second = nullptr;
    };

    void buildGeneralGroup();
    void buildOutputGroup();
    void buildListenerGroup();
    void buildNodeGroup();
    void buildLogGroup();
    void buildExpressionGroup();
    ReplayGroup* addGroup(const QString& caption, const QString& name);
    NodeRow addNodeRow(ReplayGroup* group, const QString& caption, const QStringList& values,
        const QStringList& second = {}, const QString& after = {});

    void setLevel(const QString& caption, bool on);
    // Levels 2 to 26 from the boxes and the event filters; all off without on.
    void synchroniseLevels(bool on);
    void showConsole(bool show);
    void resetNodeGroup();
    void resetLogGroup();
    QString nodeExpression() const;
    // Makes a node listener on the text and starts the replay with it.
    void listenForNode(const std::string& text, char joiner, bool finder);
    void listenForLogRows(bool steps);

    ReplayController& controller_;
    QVBoxLayout* groups_;
    ReplayConsole* console_;
    std::map<QString, ReplayGroup*> groupsByName_;
    QComboBox* modeBox_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QCheckBox* autoChangeNode_ = nullptr;
    QComboBox* outputModeBox_ = nullptr;
    QPushButton* showButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QCheckBox* timestampBox_ = nullptr;
    std::map<QString, QCheckBox*> levelBoxes_;
    QWidget* listenerRows_ = nullptr;
    std::vector<QCheckBox*> listenerBoxes_;
    NodeRow typeRow_, winrateRow_, proofRow_, winnerRow_, hashRow_, holdsRow_;
    QComboBox* nodeJoiner_ = nullptr;
    QComboBox* nodeSteps_ = nullptr;
    QComboBox* logKind_ = nullptr;
    QComboBox* logSteps_ = nullptr;
    QLineEdit* expression_ = nullptr;
    QComboBox* expressionJoiner_ = nullptr;
    // The rows of commands that make listeners, enabled with the agent.
    std::vector<QWidget*> listenerCommands_;
    bool guiOutput_ = false;
    bool dumpOutput_ = false;
    int wideWidth_ = 1024;
    int narrowWidth_ = kNarrowWidth;
    // The combo's text before the user's choice, for a cancelled file choice.
    QString shownMode_;
};
