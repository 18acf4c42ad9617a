#pragma once

#include "base/MessageBox.h"

#include <functional>
#include <string>

// What the database code needs from the user interface: message boxes, one
// Yes/No question and the keep-alive timer of the MySQL connection. The UI
// implements it; tests script it.
class DatabaseHost {
public:
    virtual ~DatabaseHost() = default;
    virtual void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) = 0;
    // True for Yes.
    virtual bool askYesNo(const std::string& caption, const std::string& question) = 0;
    // Replaces any running keep-alive timer by one that calls tick every
    // periodMs milliseconds on the user-interface thread.
    virtual void startKeepAlive(int periodMs, std::function<void()> tick) = 0;
    virtual void stopKeepAlive() = 0;
};
