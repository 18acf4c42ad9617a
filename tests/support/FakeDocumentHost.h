/*
 * Fake DocumentHost that stores every view hint, status pane text, title, question and file dialog
 * caption so tests can inspect them. Questions and open-file dialogs are answered from queues the
 * test fills beforehand, falling back to a fixed answer when a queue is empty. The pane and
 * hintKinds helpers read the records back in a compact form.
 */
#pragma once

#include "document/DocumentHost.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Records what a document shows and answers its questions from a script.
class FakeDocumentHost : public DocumentHost {
public:
    // One recorded question; defaultAnswer stays Ok unless askWithDefault overwrites it.
    struct Question {
        std::string caption;
        std::string text;
        MessageButtons buttons = MessageButtons::Ok;
        MessageAnswer defaultAnswer = MessageAnswer::Ok;
    };

    void notifyViews(const UpdateHint& hint) override { hints.push_back(hint); }
    void setStatusPane(StatusBar bar, int pane, const std::string& text) override
    {
        panes[{bar, pane}] = text;
    }
    void setTitle(const std::string& text) override { title = text; }
    MessageAnswer ask(
        const std::string& caption, const std::string& text, MessageButtons buttons, MessageIcon) override
    {
        // The question is recorded before an answer is chosen; without a scripted answer an
        // Ok-only box returns Ok and any other button set returns Cancel.
        questions.push_back({caption, text, buttons, MessageAnswer::Ok});
        if (!answers.empty()) {
            MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
    MessageAnswer askWithDefault(const std::string& caption, const std::string& text, MessageButtons buttons,
        MessageIcon icon, MessageAnswer defaultAnswer) override
    {
        // Delegates to ask so the question is recorded once, then sets the default on that last
        // entry.
        MessageAnswer answer = ask(caption, text, buttons, icon);
        questions.back().defaultAnswer = defaultAnswer;
        return answer;
    }
    void beep() override { ++beeps; }
    void setBackupTimer(int seconds) override { timerSeconds = seconds; }
    std::optional<std::filesystem::path> chooseSaveFile(const std::string&) override { return saveFile; }
    std::optional<std::filesystem::path> chooseOpenFile(
        const std::string& caption, const std::filesystem::path&) override
    {
        openFileCaptions.push_back(caption);
        // The caption is recorded even when nothing is queued; an empty queue returns nullopt, and
        // a queued nullopt is returned as is.
        if (openFiles.empty())
            return std::nullopt;
        std::optional<std::filesystem::path> file = openFiles.front();
        openFiles.pop_front();
        return file;
    }
    void showSearchInstructions() override { ++instructionsShown; }

    std::string pane(StatusBar bar, int index) const
    {
        auto it = panes.find({bar, index});
        // A pane that was never set reads as empty text.
        return it == panes.end() ? std::string() : it->second;
    }
    std::vector<int> hintKinds() const
    {
        std::vector<int> kinds;
        for (const auto& hint : hints)
            kinds.push_back(hint.kind);
        return kinds;
    }

    std::vector<UpdateHint> hints;
    std::map<std::pair<StatusBar, int>, std::string> panes;
    std::string title;
    std::vector<Question> questions;
    std::deque<MessageAnswer> answers;
    int beeps = 0;
    int timerSeconds = 0;
    std::optional<std::filesystem::path> saveFile;
    std::deque<std::optional<std::filesystem::path>> openFiles;
    std::vector<std::string> openFileCaptions;
    int instructionsShown = 0;
};
