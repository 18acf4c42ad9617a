#pragma once

#include "ui/grid/JobCommandLineDialog.h"

#include <QWidget>
#include <map>
#include <memory>

class FrameDialogs;
class QTableWidget;
namespace tarn::client {
class JobOperationInterfaceExtension;
}

// "job command manager": the hand-made jobs, one row each with their state.
// "ADD" takes lines of "PROGRAM VERSION PRIORITY ARGUMENT…" and submits them
// bottom line first; double-clicking a row opens that job's command-line
// window.
class JobCommandManagerDialog : public QWidget {
    Q_OBJECT
public:
    JobCommandManagerDialog(tarn::client::JobOperationInterfaceExtension& operations, FrameDialogs& dialogs);
    ~JobCommandManagerDialog() override;

    // What the "Input Command" dialog's OK does with its text.
    void submitLines(const QString& text);
    // The job's state changed (only jobs made here are followed).
    void jobStateChanged(std::int32_t jobId, std::int32_t state);
    // A message of a job (only jobs made here are followed).
    void jobMessage(std::int32_t jobId, const std::string& message);

    // The command-line window of a job made here, made on first use.
    JobCommandLineDialog* commandLine(std::int32_t jobId);
    void openCommandLine(std::int32_t jobId);
    QTableWidget& list() { return *list_; }
    // Opens the modal "Input Command" dialog.
    void addCommands();

private:
    void setState(std::int32_t jobId, std::int32_t state);
    int rowOf(std::int32_t jobId) const;

    tarn::client::JobOperationInterfaceExtension& operations_;
    FrameDialogs& dialogs_;
    QTableWidget* list_;
    std::map<std::int32_t, std::unique_ptr<JobCommandLineDialog>> commands_;
};
