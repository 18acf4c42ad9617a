#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IniDocument;
class IniFieldList;

// The base of every settings object: one settings file, read and written one
// entry (or one list of entries) at a time, plus a cache of values that are
// read on first use and written back only when assigned.
//
// Every write reads the file as it is now, changes the entries and replaces
// the file atomically. The folder is never created; when it is missing, or the
// file exists but is not writable, the write is lost (the call returns false
// and the debug console says why). Missing files, sections and keys read as
// the defaults.
class BaseIniParser {
public:
    // The cell through which cached values reach their parser. The parser
    // clears it when it is destroyed, so values that outlive it no longer touch
    // the file.
    struct OwnerCell {
        BaseIniParser* parser = nullptr;
    };

    // A handle that shares one cached entry. Reading converts between the text
    // and the number form and keeps the result; assigning makes the entry
    // dirty. A dirty entry is written to the file when any handle to it is
    // released and when its parser is destroyed, unless the parser is gone.
    class Value {
    public:
        struct Data {
            static constexpr unsigned kTextValid = 1u << 0;
            static constexpr unsigned kNumberValid = 1u << 1;
            static constexpr unsigned kDirty = 1u << 3;

            std::shared_ptr<OwnerCell> owner;
            std::string section;
            std::string key;
            std::string text;
            double number = 0;
            unsigned flags = 0;
        };

        // An empty handle: reads give "" and 0, assignments are ignored.
        Value() = default;
        Value(const Value& other) = default;
        Value(Value&& other) noexcept = default;
        Value& operator=(const Value& other);
        Value& operator=(Value&& other) noexcept;
        ~Value();

        // The valid text, or the text made from a valid number, or else the
        // entry read from the file with the current text as its default.
        std::string text() const;
        // The valid number, or else the text converted as a decimal number
        // (empty text: 0). A text that does not start with a number leaves the
        // number as it was (0 if never set) and not valid.
        double real() const;
        // real() truncated toward zero.
        int integer() const;

        void setText(std::string text);
        // An int is assigned as a real.
        void setReal(double number);

        bool isDirty() const { return data_ && (data_->flags & Data::kDirty); }

    private:
        friend class BaseIniParser;
        explicit Value(std::shared_ptr<Data> data)
            : data_(std::move(data))
        {
        }

        void release();

        std::shared_ptr<Data> data_;
    };

    explicit BaseIniParser(std::filesystem::path filePath);
    // Writes every cached value that is still dirty.
    virtual ~BaseIniParser();
    BaseIniParser(const BaseIniParser&) = delete;
    BaseIniParser& operator=(const BaseIniParser&) = delete;

    const std::filesystem::path& filePath() const { return filePath_; }

protected:
    // Longest text an entry reads as; longer values are cut.
    static constexpr std::size_t kMaxTextLength = 1023;
    // Longest text a real entry is read from.
    static constexpr std::size_t kMaxRealTextLength = 48;

    void setFilePath(std::filesystem::path filePath) { filePath_ = std::move(filePath); }

    // The entry's text (cut to kMaxTextLength), or the default when it is missing.
    std::string readString(
        std::string_view section, std::string_view key, std::string_view defaultText) const;
    // Missing key or empty value: the default; otherwise the int rule (no digits: 0).
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // The leading decimal number of the entry; the default when the key is
    // missing or the value does not start with a number.
    double readReal(std::string_view section, std::string_view key, double defaultValue) const;

    bool writeString(std::string_view section, std::string_view key, std::string_view text);
    bool writeInt(std::string_view section, std::string_view key, int value);
    // Six digits after the point ("0.750000").
    bool writeReal(std::string_view section, std::string_view key, double value);

    // Reads every field of the list into its member (the file is read once).
    void readFields(const IniFieldList& fields);
    // Writes every field in list order with one replacement of the file.
    bool writeFields(const IniFieldList& fields);

    // The handle of a cached entry, created on first lookup with the default as
    // its text; later lookups of the same section and key share it and ignore
    // their default.
    Value value(std::string_view section, std::string_view key, std::string_view defaultText);
    // An int default stands for its decimal text.
    Value value(std::string_view section, std::string_view key, int defaultValue);

    // Writes the dirty ones of these values in the given order with one
    // replacement of the file, and clears their dirty flags.
    bool writeDirtyValues(std::initializer_list<const Value*> values);

private:
    bool writeDirtyData(const std::vector<Value::Data*>& values);
    IniDocument loadDocument() const;
    bool storeDocument(const IniDocument& document);

    std::filesystem::path filePath_;
    std::map<std::string, std::shared_ptr<Value::Data>> cache_;
    std::shared_ptr<OwnerCell> owner_;
};
