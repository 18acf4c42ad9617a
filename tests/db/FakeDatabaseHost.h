/*
 * Test double for DatabaseHost that keeps every message and yes/no question in public vectors for
 * tests to read. It answers questions from the front of a queue. It keeps the keep-alive period
 * and callback so a test can call the tick itself; stopping resets them to 0 and null.
 */
#pragma once

#include "db/DatabaseHost.h"

#include <deque>
#include <string>
#include <vector>

// Records what the database code shows and answers its questions from a
// script (No once the script is used up).
class FakeDatabaseHost : public DatabaseHost {
public:
    struct Message {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };

    void showMessage(const std::string& caption, const std::string& text, MessageIcon icon) override
    {
        messages.push_back({caption, text, icon});
    }
    bool askYesNo(const std::string& caption, const std::string& question) override
    {
        // Each question is stored as "caption|question" in one string.
        questions.push_back(caption + "|" + question);
        if (answers.empty())
            return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void startKeepAlive(int periodMs, std::function<void()> tick) override
    {
        keepAlivePeriodMs = periodMs;
        keepAliveTick = std::move(tick);
    }
    void stopKeepAlive() override
    {
        keepAlivePeriodMs = 0;
        keepAliveTick = nullptr;
    }

    std::vector<Message> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
    int keepAlivePeriodMs = 0;
    std::function<void()> keepAliveTick;
};
