/*
 * Collects, in call order, one Field per entry with its section, key, member pointer and default.
 * Each typed add wraps the member in a Binding and passes it to push, which sets writtenKey to the
 * key until writtenAs replaces it.
 */
#include "config/IniFieldList.h"

IniFieldList& IniFieldList::add(std::string section, std::string key, int& member, int defaultValue)
{
    return push(std::move(section), std::move(key), Binding<int> {&member, defaultValue});
}

IniFieldList& IniFieldList::add(std::string section, std::string key, bool& member, bool defaultValue)
{
    return push(std::move(section), std::move(key), Binding<bool> {&member, defaultValue});
}

IniFieldList& IniFieldList::add(
    std::string section, std::string key, std::string& member, std::string defaultValue)
{
    return push(std::move(section), std::move(key), Binding<std::string> {&member, std::move(defaultValue)});
}

IniFieldList& IniFieldList::add(std::string section, std::string key, double& member, double defaultValue)
{
    return push(std::move(section), std::move(key), Binding<double> {&member, defaultValue});
}

IniFieldList& IniFieldList::writtenAs(std::string key)
{
    // writtenAs must follow an add, because back() needs a non-empty list.
    fields_.back().writtenKey = std::move(key);
    return *this;
}

IniFieldList& IniFieldList::push(std::string section, std::string key, Target target)
{
    std::string writtenKey = key;
    fields_.push_back(Field {std::move(section), std::move(key), std::move(writtenKey), std::move(target)});
    return *this;
}
