/*
 * Forwards the grid client's callbacks to the main window; each frame call first checks the frame
 * pointer, so callbacks arriving before setFrame, or after it is set to null, are dropped.
 */
#include "ui/main/FrameBrokerHost.h"

#include "ui/dialogs/FrameDialogs.h"
#include "ui/main/CommandRegistry.h"
#include "ui/main/GoMainFrame.h"

FrameBrokerHost::FrameBrokerHost(FrameDialogs& dialogs)
    : dialogs_(dialogs)
{
}

void FrameBrokerHost::showMessage(const std::string& caption, const std::string& text)
{
    dialogs_.ask(nullptr, QString::fromStdString(caption), QString::fromStdString(text), MessageButtons::Ok,
        MessageIcon::None);
}

void FrameBrokerHost::repaintMainWindow()
{
    if (frame_)
        frame_->update();
}

void FrameBrokerHost::setJobCounters(int doing, int total)
{
    if (frame_)
        frame_->showJobCounts(doing, total);
}

void FrameBrokerHost::connectionStateChanged()
{
    if (frame_)
        frame_->commands().scheduleRefresh();
}

void FrameBrokerHost::jobMessage(std::int32_t jobId, const std::string& message)
{
    // Dropped while no sink is set.
    if (jobMessageSink_)
        jobMessageSink_(jobId, message);
}
