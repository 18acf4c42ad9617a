#pragma once

#include <QDialog>

class GoMctsIni;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "GO MCTS 參數設定": the UCT search settings of "GoMcts.ini" (section
// "Parameter" and the two constants). Filled from the settings when made;
// OK stores the controls and saves the file; Cancel changes nothing.
class GoMctsIniDialog : public QDialog {
    Q_OBJECT
public:
    // The settings must outlive the dialog.
    explicit GoMctsIniDialog(GoMctsIni& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    GoMctsIni& settings_;
    QComboBox* maxCores_;
    QLineEdit* nodeLimit_;
    QLineEdit* delayedExpand_;
    QLineEdit* aiVersion_;
    QLineEdit* whiteSimulationTimes_;
    QLineEdit* blackSimulationTimes_;
    QLineEdit* uctConstant_;
    QLineEdit* vConstant_;
    QLineEdit* uctNForVisitCount_;
    QLineEdit* logPath_;
    QCheckBox* createLog_;
    QCheckBox* loadLog_;
    QCheckBox* checkIgnoredMoves_;
    QCheckBox* checkSimulationTimes_;
    QCheckBox* checkAiVersion_;
    QCheckBox* loadRootFromDb_;
};
