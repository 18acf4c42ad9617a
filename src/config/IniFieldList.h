#pragma once

#include <string>
#include <variant>
#include <vector>

// The plain-member entries of a settings object in the order it writes them:
// for each entry its section, its key, the member it is read into and written
// from, and the default used when the key is missing. The list refers to the
// members; build it when needed and do not keep it beyond the object.
class IniFieldList {
public:
    template <typename T> struct Binding {
        T* member;
        T defaultValue;
    };
    using Target = std::variant<Binding<int>, Binding<bool>, Binding<std::string>, Binding<double>>;

    struct Field {
        std::string section;
        std::string key;
        // The key the entry is written under; usually key itself.
        std::string writtenKey;
        Target target;
    };

    IniFieldList& add(std::string section, std::string key, int& member, int defaultValue);
    IniFieldList& add(std::string section, std::string key, bool& member, bool defaultValue);
    IniFieldList& add(std::string section, std::string key, std::string& member, std::string defaultValue);
    IniFieldList& add(std::string section, std::string key, double& member, double defaultValue);

    // The last added entry is written under key instead of the key it is read from.
    IniFieldList& writtenAs(std::string key);

    const std::vector<Field>& fields() const { return fields_; }

private:
    IniFieldList& push(std::string section, std::string key, Target target);

    std::vector<Field> fields_;
};
