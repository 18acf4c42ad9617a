/*
 * Debug console for tests. write appends to text_ and clear empties it; saveText does nothing, and
 * detach and reserved calls are only counted.
 */
#pragma once

#include "base/DebugConsole.h"

#include <string>

// A console that keeps everything written to it.
class RecordingOutput : public DebugOutput {
public:
    void write(const std::string& text) override { text_ += text; }
    void saveText(const std::string&) override { }
    void clear() override { text_.clear(); }
    void detach() override { ++detaches; }
    void reserved() override { ++reserves; }

    const std::string& text() const { return text_; }

    int detaches = 0;
    int reserves = 0;

private:
    std::string text_;
};
