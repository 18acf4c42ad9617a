#pragma once

#include <QDialog>

class GoMctsIni;
class QCheckBox;
class QComboBox;

// "MCTS 效能設定": the "Pre-update Mode" and the database options of
// "GoMcts.ini". Filled from the settings when made; OK stores the controls
// and saves the file; Cancel changes nothing.
class GoMctsPerformanceDialog : public QDialog {
    Q_OBJECT
public:
    // The settings must outlive the dialog.
    explicit GoMctsPerformanceDialog(GoMctsIni& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    GoMctsIni& settings_;
    QComboBox* preUpdateMode_;
    QCheckBox* useAdditionalDbName_;
    QCheckBox* useEnhancedFlag_;
    QCheckBox* useDbVariance_;
    QCheckBox* useKillerMove_;
    QCheckBox* usePerformanceTest_;
    QCheckBox* useHH_;
};
