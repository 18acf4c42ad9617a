#pragma once

#include <QDialog>

class BfsIni;
class QComboBox;
class QLineEdit;

// "JL-BFS 參數設定": the best-first search settings of the current parameter
// set of "Bfs.ini". Filled from the settings when made; OK stores the
// controls and saves the file (to the current set's section); Cancel
// changes nothing.
class BfsIniDialog : public QDialog {
    Q_OBJECT
public:
    // The settings must outlive the dialog.
    explicit BfsIniDialog(BfsIni& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    BfsIni& settings_;
    QComboBox* maxCores_;
    QLineEdit* nodeLimit_;
    QLineEdit* delayedExpandNodes_;
    QLineEdit* appName_;
    QLineEdit* appVersion_;
    QLineEdit* sleepTimer_;
};
