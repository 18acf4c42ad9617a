/*
 * Shows one submitted job's state in the title and its message text in a read-only box, with a
 * line edit and an abort button. Messages are kept in text_ with "\r\n" ends, while the box shows
 * them without '\r'; typed lines are echoed into the same text. Sending input and aborting go
 * through the Actions callbacks, and both are ignored unless the state is kJobDoing.
 */
#include "ui/grid/JobCommandLineDialog.h"

#include "grid/JobManager.h"
#include "ui/grid/JobCommandLine.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

JobCommandLineDialog::JobCommandLineDialog(std::int32_t jobId, std::int32_t state, Actions actions)
    : jobId_(jobId)
    , state_(state)
    , actions_(std::move(actions))
    , output_(new QPlainTextEdit(this))
    , input_(new QLineEdit(this))
    , abort_(new QPushButton(QStringLiteral("Abort Job"), this))
{
    output_->setReadOnly(true);
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output_, 1);
    layout->addWidget(input_);
    layout->addWidget(abort_, 0, Qt::AlignRight);
    connect(input_, &QLineEdit::returnPressed, this, &JobCommandLineDialog::sendTyped);
    connect(abort_, &QPushButton::clicked, this, [this] {
        if (state_ == tarn::client::kJobDoing && actions_.abort)
            actions_.abort(jobId_);
    });
    setState(state);
    resize(520, 360);
}

void JobCommandLineDialog::setState(std::int32_t state)
{
    state_ = state;
    setWindowTitle(QStringLiteral("--Job %1-- Status: [%2]")
                       .arg(jobId_)
                       .arg(QString::fromLatin1(jobCommandStateText(state))));
}

void JobCommandLineDialog::appendText(const std::string& text)
{
    text_ += text;
    output_->moveCursor(QTextCursor::End);
    // The kept text has "\r\n" line ends; the box shows lines.
    output_->insertPlainText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).remove(QLatin1Char('\r')));
    // Scrolling to the maximum keeps the newest text in view after each append.
    output_->verticalScrollBar()->setValue(output_->verticalScrollBar()->maximum());
}

void JobCommandLineDialog::appendMessage(const std::string& message)
{
    std::string line = message;
    // Line ends are normalised: "ok" and "ok\n" both become "ok\r\n", while "ok\r\n" is kept as it
    // is.
    if (line.empty() || line.back() != '\n')
        line += "\r\n";
    else if (line.size() < 2 || line[line.size() - 2] != '\r')
        line.insert(line.size() - 1, "\r");
    appendText(line);
}

void JobCommandLineDialog::sendTyped()
{
    if (state_ != tarn::client::kJobDoing)
        return;
    const std::string typed = input_->text().toStdString();
    appendText(typed + "\r\n");
    input_->clear();
    // The echo is added before the callback, so the window shows the line even when no sendInput
    // is set.
    if (actions_.sendInput)
        actions_.sendInput(jobId_, typed + "\r\n" + "\n");
}
