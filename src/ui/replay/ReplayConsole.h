#pragma once

#include "base/DebugConsole.h"

#include <QPlainTextEdit>
#include <string>

// The replay window's console: the replay output's text in a read-only box
// (Consolas 10 pt). Written on the GUI thread only, as the replay channel
// is. Keeps the last kMaxLines lines; "\r\n" ends a line, also when "\r"
// and "\n" arrive in two writes.
class ReplayConsole : public QPlainTextEdit, public DebugOutput {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 200000;

    explicit ReplayConsole(QWidget* parent = nullptr);

    void write(const std::string& text) override;
    // The text with "\r\n" line ends, written over the file atomically.
    void saveText(const std::string& path) override;
    void clear() override;

private:
    bool pendingReturn_ = false;
};
