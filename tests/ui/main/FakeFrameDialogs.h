/*
 * Replaces every FrameDialogs dialog for tests. Each chooser pops its next answer from its own
 * deque, and calls worth checking append what the program showed to a public log. Tests fill the
 * deques before a command and read the logs after it; answers are used in order, each only once.
 */
#pragma once

#include "ui/dialogs/FrameDialogs.h"

#include <deque>
#include <string>
#include <vector>

// Answers every dialog from a script and records the questions. Without a
// scripted answer a question gets its safe choice and a chooser is cancelled.
class FakeFrameDialogs : public FrameDialogs {
public:
    // The icon and the default answer are ignored; the question is logged as "caption: text"
    // before the script is consulted, so it is recorded even when answered from it.
    MessageAnswer ask(QWidget*, const QString& caption, const QString& text, MessageButtons buttons,
        MessageIcon, std::optional<MessageAnswer>) override
    {
        questions.push_back((caption + ": " + text).toStdString());
        if (!answers.empty()) {
            MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        // Ok-only boxes give Ok, Yes/No boxes give No, and every other button set gives Cancel.
        return buttons == MessageButtons::Ok   ? MessageAnswer::Ok
            : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                               : MessageAnswer::Cancel;
    }
    std::optional<QString> chooseOpenFile(QWidget*) override { return take(openFiles); }
    std::optional<QString> chooseSimulationLog(QWidget*) override { return take(simulationLogs); }
    // Logs "caption in folder" and then answers from files.
    std::optional<QString> chooseFileIn(QWidget*, const QString& caption, const QString& folder) override
    {
        fileChoosers.push_back((caption + " in " + folder).toStdString());
        return take(files);
    }
    std::optional<QString> chooseSaveFile(QWidget*, const QString& suggested) override
    {
        suggestedSaveFiles.push_back(suggested);
        return take(saveFiles);
    }
    std::optional<QColor> chooseColour(QWidget*, const QColor&) override { return take(colours); }
    // The font dialog is always cancelled and has no script.
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
    // seconds is the interval offered, logged before answering so a test sees it even when the
    // answer is a cancel.
    std::optional<int> chooseAutoSaveInterval(QWidget*, int seconds) override
    {
        shownIntervals.push_back(seconds);
        return take(intervals);
    }
    // Only the caption is kept; the body text is dropped.
    void showText(QWidget*, const QString& caption, const QString&) override { texts.push_back(caption); }
    void showAbout(QWidget*) override { ++aboutBoxes; }
    void beep() override { ++beeps; }

    std::deque<MessageAnswer> answers;
    std::vector<std::string> questions;
    // A scripted nullopt cancels that one chooser, just as an empty deque does.
    std::deque<std::optional<QString>> openFiles;
    std::deque<std::optional<QString>> simulationLogs;
    std::deque<std::optional<QString>> files;
    std::vector<std::string> fileChoosers;
    std::deque<std::optional<QString>> saveFiles;
    std::vector<QString> suggestedSaveFiles;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<int>> intervals;
    std::vector<int> shownIntervals;
    std::vector<QString> texts;
    int aboutBoxes = 0;
    int beeps = 0;

private:
    // Returns and removes the front answer, or nullopt once the script has run out.
    template <class T> static std::optional<T> take(std::deque<std::optional<T>>& script)
    {
        if (script.empty())
            return std::nullopt;
        auto answer = script.front();
        script.pop_front();
        return answer;
    }
};
