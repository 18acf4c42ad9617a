/*
 * Implements the settings-file parser, where each read loads the whole file into an IniDocument
 * and looks entries up, and each write loads it again, sets entries and passes the document to
 * storeDocument, which replaces the file only when its text changed. Field lists bind members by
 * type through std::visit, so one list costs one load or one store. Cached entries live in cache_
 * as shared Data keyed by "[section]key"; Value handles share them, convert between text and
 * number on demand and write a dirty entry back when a handle is released or the parser is
 * destroyed. The shared OwnerCell is how handles find the parser, and the destructor clears it.
 */
#include "config/BaseIniParser.h"

#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "config/IniDocument.h"
#include "config/IniFieldList.h"
#include "config/IniNumbers.h"

#include <type_traits>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Data = BaseIniParser::Value::Data;

// A missing key takes the default, and the default is cut to maxLength just like a found value; an
// empty found value stays empty.
std::string textEntry(const IniDocument& document, std::string_view section, std::string_view key,
    std::string_view defaultText, std::size_t maxLength)
{
    std::optional<std::string> found = document.find(section, key);
    std::string text = found ? std::move(*found) : std::string(defaultText);
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

int intEntry(const IniDocument& document, std::string_view section, std::string_view key, int defaultValue)
{
    std::optional<std::string> found = document.find(section, key);
    // Unlike textEntry, an empty value counts as missing here, so "Port=" yields defaultValue
    // rather than the int rule's result.
    return found && !found->empty() ? iniIntFromText(*found) : defaultValue;
}

double realEntry(const IniDocument& document, std::string_view section, std::string_view key,
    double defaultValue, std::size_t maxLength)
{
    std::optional<std::string> found = document.find(section, key);
    if (!found)
        return defaultValue;
    // Only the first maxLength characters are parsed; a value that does not start with a number
    // falls back to the default as well.
    return leadingDecimal(std::string_view(*found).substr(0, maxLength)).value_or(defaultValue);
}

// The text a cached value is written as; a number without a valid text gets
// its text made (and kept) here.
const std::string& currentText(Data& data)
{
    // Only a valid number with an invalid text is formatted, as after setReal; when neither form
    // is valid the stored text (default or last read) is returned unchanged.
    if (!(data.flags & Data::kTextValid) && (data.flags & Data::kNumberValid)) {
        data.text = cachedNumberText(data.number);
        data.flags |= Data::kTextValid;
    }
    return data.text;
}

BaseIniParser* parserOf(const Data& data)
{
    // Null once the parser's destructor has run, which is what stops surviving handles from
    // reading or writing the file.
    return data.owner ? data.owner->parser : nullptr;
}

bool isReadOnly(const fs::path& path)
{
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    // A path that does not exist, or whose status cannot be read, counts as writable, so a new
    // file can still be created.
    if (error || !fs::exists(status))
        return false;
    // Either the owner write bit is off or the process itself lacks write access.
    return (status.permissions() & fs::perms::owner_write) == fs::perms::none
        || ::access(path.c_str(), W_OK) != 0;
}

} // namespace

BaseIniParser::BaseIniParser(fs::path filePath)
    : filePath_(std::move(filePath))
    , owner_(std::make_shared<OwnerCell>(OwnerCell {this}))
{
}

BaseIniParser::~BaseIniParser()
{
    // Collected first so all dirty entries go out with a single load and store.
    std::vector<Data*> dirty;
    for (auto& entry : cache_) {
        if (entry.second->flags & Data::kDirty)
            dirty.push_back(entry.second.get());
    }
    if (!dirty.empty())
        writeDirtyData(dirty);
    // Cleared only after the final write, so from here on released handles skip the file.
    owner_->parser = nullptr;
}

std::string BaseIniParser::readString(
    std::string_view section, std::string_view key, std::string_view defaultText) const
{
    return textEntry(loadDocument(), section, key, defaultText, kMaxTextLength);
}

int BaseIniParser::readInt(std::string_view section, std::string_view key, int defaultValue) const
{
    return intEntry(loadDocument(), section, key, defaultValue);
}

double BaseIniParser::readReal(std::string_view section, std::string_view key, double defaultValue) const
{
    return realEntry(loadDocument(), section, key, defaultValue, kMaxRealTextLength);
}

bool BaseIniParser::writeString(std::string_view section, std::string_view key, std::string_view text)
{
    // Each write starts from the file as it is now, so entries changed elsewhere since the last
    // read are kept.
    IniDocument document = loadDocument();
    if (!document.set(section, key, text)) {
        debugConsole() << "cannot store [" << std::string(section) << "]" << std::string(key) << " in "
                       << filePath_.string() << ": the name or value holds a line break or reserved character"
                       << "\r\n";
        return false;
    }
    return storeDocument(document);
}

bool BaseIniParser::writeInt(std::string_view section, std::string_view key, int value)
{
    return writeString(section, key, formatInt(value));
}

bool BaseIniParser::writeReal(std::string_view section, std::string_view key, double value)
{
    return writeString(section, key, iniRealText(value));
}

void BaseIniParser::readFields(const IniFieldList& fields)
{
    IniDocument document = loadDocument();
    for (const IniFieldList::Field& field : fields.fields()) {
        std::visit(
            [&](const auto& binding) {
                using T = std::decay_t<decltype(*binding.member)>;
                // The last branch covers any other bound type as a real; a bool's default maps to
                // 1 or 0, and any nonzero int read back is true.
                if constexpr (std::is_same_v<T, int>)
                    *binding.member = intEntry(document, field.section, field.key, binding.defaultValue);
                else if constexpr (std::is_same_v<T, bool>)
                    *binding.member
                        = intEntry(document, field.section, field.key, binding.defaultValue ? 1 : 0) != 0;
                else if constexpr (std::is_same_v<T, std::string>)
                    *binding.member
                        = textEntry(document, field.section, field.key, binding.defaultValue, kMaxTextLength);
                else
                    *binding.member = realEntry(
                        document, field.section, field.key, binding.defaultValue, kMaxRealTextLength);
            },
            field.target);
    }
}

bool BaseIniParser::writeFields(const IniFieldList& fields)
{
    IniDocument document = loadDocument();
    // A field that cannot be set is logged and skipped while the rest are still written; the
    // result is false if any field or the store fails.
    bool complete = true;
    for (const IniFieldList::Field& field : fields.fields()) {
        std::string text = std::visit(
            [](const auto& binding) -> std::string {
                using T = std::decay_t<decltype(*binding.member)>;
                if constexpr (std::is_same_v<T, int>)
                    return formatInt(*binding.member);
                else if constexpr (std::is_same_v<T, bool>)
                    return *binding.member ? "1" : "0";
                else if constexpr (std::is_same_v<T, std::string>)
                    return *binding.member;
                else
                    return iniRealText(*binding.member);
            },
            field.target);
        // writtenKey may differ from the key that readFields reads.
        if (!document.set(field.section, field.writtenKey, text)) {
            debugConsole() << "cannot store [" << field.section << "]" << field.writtenKey << " in "
                           << filePath_.string() << ": the value holds a line break"
                           << "\r\n";
            complete = false;
        }
    }
    // storeDocument comes first in the expression, so the file is written even when a field
    // failed.
    return storeDocument(document) && complete;
}

BaseIniParser::Value BaseIniParser::value(
    std::string_view section, std::string_view key, std::string_view defaultText)
{
    // For example section "Parameter" and key "Max Cores" give the cache key "[Parameter]Max
    // Cores".
    std::string cacheKey = "[";
    cacheKey.append(section).append("]").append(key);
    auto found = cache_.find(cacheKey);
    // The default is used only when the entry is created.
    if (found == cache_.end()) {
        auto data = std::make_shared<Data>();
        data->owner = owner_;
        data->section = section;
        data->key = key;
        data->text = defaultText;
        found = cache_.emplace(std::move(cacheKey), std::move(data)).first;
    }
    return Value(found->second);
}

BaseIniParser::Value BaseIniParser::value(std::string_view section, std::string_view key, int defaultValue)
{
    return value(section, key, formatInt(defaultValue));
}

bool BaseIniParser::writeDirtyValues(std::initializer_list<const Value*> values)
{
    std::vector<Data*> data;
    for (const Value* value : values) {
        // Clean handles are skipped; when none is dirty the result is true and the file is not
        // touched.
        if (value->isDirty())
            data.push_back(value->data_.get());
    }
    return data.empty() || writeDirtyData(data);
}

bool BaseIniParser::writeDirtyData(const std::vector<Value::Data*>& values)
{
    IniDocument document = loadDocument();
    bool complete = true;
    for (Data* data : values) {
        // The flag is cleared before the attempt, so an entry that cannot be stored is not tried
        // again when its handles are released.
        data->flags &= ~Data::kDirty;
        // currentText formats a number-only entry here, so the file always receives text.
        if (!document.set(data->section, data->key, currentText(*data))) {
            debugConsole() << "cannot store [" << data->section << "]" << data->key << " in "
                           << filePath_.string()
                           << ": the name or value holds a line break or reserved character"
                           << "\r\n";
            complete = false;
        }
    }
    return storeDocument(document) && complete;
}

IniDocument BaseIniParser::loadDocument() const
{
    // A missing or unreadable file reads as an empty document, so every lookup falls back to its
    // default.
    return IniDocument(readWholeFile(filePath_).value_or(""));
}

bool BaseIniParser::storeDocument(const IniDocument& document)
{
    std::string text = document.text();
    std::optional<std::string> current = readWholeFile(filePath_);
    // Identical text means no write at all, so this returns true even for a read-only file.
    if (current && *current == text)
        return true;
    // A link stays a link: the file it points to is replaced.
    fs::path target = filePath_;
    std::error_code error;
    // If resolving fails, target stays the link path itself.
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::canonical(target, error);
        if (!error)
            target = resolved;
    }
    if (isReadOnly(target)) {
        debugConsole() << "cannot write " << target.string() << ": the file is read-only"
                       << "\r\n";
        return false;
    }
    std::string failure;
    if (!writeFileAtomically(target, text, &failure)) {
        debugConsole() << failure << "\r\n";
        return false;
    }
    return true;
}

BaseIniParser::Value& BaseIniParser::Value::operator=(const Value& other)
{
    // A handle assigned a copy of its own entry releases nothing, so no write-back is triggered.
    if (data_ != other.data_) {
        // Releasing first writes the old entry back if it is dirty.
        release();
        data_ = other.data_;
    }
    return *this;
}

BaseIniParser::Value& BaseIniParser::Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        release();
        // The moved-from handle is left empty, so its destructor writes nothing.
        data_ = std::move(other.data_);
    }
    return *this;
}

BaseIniParser::Value::~Value()
{
    release();
}

std::string BaseIniParser::Value::text() const
{
    if (!data_)
        return {};
    Data& data = *data_;
    // Either valid form answers without reading the file.
    if (data.flags & (Data::kTextValid | Data::kNumberValid))
        return currentText(data);
    // With the parser gone the current text is kept as the value.
    if (BaseIniParser* parser = parserOf(data))
        data.text = parser->readString(data.section, data.key, data.text);
    // Reached only when neither form is valid, which also means the entry is not dirty (both
    // setters set a valid bit), so replacing the flags loses nothing.
    data.flags = Data::kTextValid;
    return data.text;
}

double BaseIniParser::Value::real() const
{
    if (!data_)
        return 0;
    Data& data = *data_;
    if (data.flags & Data::kNumberValid)
        return data.number;
    std::string current = text();
    // Empty text counts as a valid 0; "0.75" gives 0.75, while "abc" gives no number and leaves
    // data.number and its flag untouched.
    std::optional<double> number = current.empty() ? std::optional<double>(0.0) : leadingDecimal(current);
    if (number) {
        data.number = *number;
        data.flags |= Data::kNumberValid;
    }
    return data.number;
}

int BaseIniParser::Value::integer() const
{
    return truncateToInt(real());
}

void BaseIniParser::Value::setText(std::string text)
{
    if (!data_)
        return;
    data_->text = std::move(text);
    // Replacing the flags drops kNumberValid, so the next real() parses the new text.
    data_->flags = Data::kTextValid | Data::kDirty;
}

void BaseIniParser::Value::setReal(double number)
{
    if (!data_)
        return;
    data_->number = number;
    // The text becomes invalid and is formatted from the number the next time text() or a write
    // needs it.
    data_->flags = Data::kNumberValid | Data::kDirty;
}

void BaseIniParser::Value::release()
{
    // Any handle's release writes while the entry is dirty; the write clears the flag, so the
    // other handles then find it clean.
    if (data_ && (data_->flags & Data::kDirty)) {
        if (BaseIniParser* parser = parserOf(*data_))
            parser->writeDirtyData({data_.get()});
    }
    data_.reset();
}
