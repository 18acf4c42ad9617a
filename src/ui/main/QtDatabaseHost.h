#pragma once

#include "db/DatabaseHost.h"

#include <QTimer>

class FrameDialogs;
class QWidget;

// The database code's messages and question as message boxes of the main
// window, and the MySQL keep-alive on a window timer.
class QtDatabaseHost : public DatabaseHost {
public:
    // The dialogs must outlive the host; parent may be set later.
    explicit QtDatabaseHost(FrameDialogs& dialogs);
    void setParent(QWidget* parent) { parent_ = parent; }

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    bool askYesNo(const std::string& caption, const std::string& question) override;
    void startKeepAlive(int periodMs, std::function<void()> tick) override;
    void stopKeepAlive() override;

private:
    FrameDialogs& dialogs_;
    QWidget* parent_ = nullptr;
    QTimer keepAlive_;
    std::function<void()> tick_;
};
