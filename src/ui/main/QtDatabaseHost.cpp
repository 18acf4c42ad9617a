/*
 * Routes the database layer's messages and yes/no questions through the frame dialogs, parented to
 * the widget given to setParent. It also drives a repeating keep-alive callback from a QTimer
 * connected once in the constructor: startKeepAlive installs the callback and stopKeepAlive clears
 * it.
 */
#include "ui/main/QtDatabaseHost.h"

#include "ui/dialogs/FrameDialogs.h"

QtDatabaseHost::QtDatabaseHost(FrameDialogs& dialogs)
    : dialogs_(dialogs)
{
    // The tick_ check means a timeout arriving with no callback installed does nothing.
    QObject::connect(&keepAlive_, &QTimer::timeout, [this] {
        if (tick_)
            tick_();
    });
}

void QtDatabaseHost::showMessage(const std::string& caption, const std::string& text, MessageIcon icon)
{
    dialogs_.ask(
        parent_, QString::fromStdString(caption), QString::fromStdString(text), MessageButtons::Ok, icon);
}

bool QtDatabaseHost::askYesNo(const std::string& caption, const std::string& question)
{
    // Any answer other than Yes yields false.
    return dialogs_.ask(parent_, QString::fromStdString(caption), QString::fromStdString(question),
               MessageButtons::YesNo, MessageIcon::Question)
        == MessageAnswer::Yes;
}

void QtDatabaseHost::startKeepAlive(int periodMs, std::function<void()> tick)
{
    tick_ = std::move(tick);
    // Starting a running timer restarts it with the new period, and the new callback replaces the
    // old one.
    keepAlive_.start(periodMs);
}

void QtDatabaseHost::stopKeepAlive()
{
    keepAlive_.stop();
    tick_ = nullptr;
}
