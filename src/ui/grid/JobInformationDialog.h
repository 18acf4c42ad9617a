#pragma once

#include "ui/grid/GridListWindow.h"

#include <cstdint>
#include <functional>

class JobListModel;

// "Job Information": the job list of the grid client. Double-clicking a job
// hands its id to whoever follows the jobs (the main window makes the
// job's search node current); Ctrl+C copies the selected rows as text.
class JobInformationDialog : public GridListWindow {
    Q_OBJECT
public:
    explicit JobInformationDialog(JobListModel& model);

    void setJobActivated(std::function<void(std::int32_t jobId)> activated)
    {
        activated_ = std::move(activated);
    }
    // The selected rows: their ten cells separated by tabs, rows by "\r\n".
    QString selectedRowsText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    JobListModel& model_;
    std::function<void(std::int32_t)> activated_;
};
