#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "command line": one hand-made job, its state and the text it exchanged.
// The window shows the job's messages and, while the job is Doing, sends
// typed lines to its standard input and aborts it.
class JobCommandLineDialog : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // The typed line to the job's standard input (with its line ends).
        std::function<void(std::int32_t jobId, const std::string& input)> sendInput;
        // The job is to be aborted: the manager calls abortJob and notes Abort.
        std::function<void(std::int32_t jobId)> abort;
    };

    JobCommandLineDialog(std::int32_t jobId, std::int32_t state, Actions actions);

    std::int32_t jobId() const { return jobId_; }
    std::int32_t state() const { return state_; }
    void setState(std::int32_t state);
    // Gives the message a "\r\n" line end and keeps it.
    void appendMessage(const std::string& message);
    const std::string& text() const { return text_; }

    QLineEdit& input() { return *input_; }
    QPushButton& abortButton() { return *abort_; }
    QPlainTextEdit& output() { return *output_; }

private:
    void sendTyped();
    void appendText(const std::string& text);

    std::int32_t jobId_;
    std::int32_t state_;
    Actions actions_;
    std::string text_;
    QPlainTextEdit* output_;
    QLineEdit* input_;
    QPushButton* abort_;
};
