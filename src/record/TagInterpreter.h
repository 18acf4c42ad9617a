#pragma once

#include <string>

// Turns tag values into display texts and back, and describes identifiers,
// for the tag pane.
class BaseTagInterpreter {
public:
    virtual ~BaseTagInterpreter() = default;
    virtual std::string toDisplay(const std::string& value) const { return value; }
    // Returns false when the display text is not a valid value.
    virtual bool fromDisplay(const std::string& text, std::string& value) const
    {
        value = text;
        return true;
    }
    virtual std::string describe(const std::string& /*id*/) const { return {}; }
};

// Describes the root properties that the program gives a meaning.
class RootTagInterpreter : public BaseTagInterpreter {
public:
    std::string describe(const std::string& id) const override
    {
        if (id == "AP")
            return "application";
        if (id == "CA")
            return "charset";
        if (id == "FF")
            return "file format";
        if (id == "GM")
            return "game type";
        if (id == "SZ")
            return "board size";
        return {};
    }
};
