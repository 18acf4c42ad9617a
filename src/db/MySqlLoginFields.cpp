/*
 * Converts between the stored MySQL login settings and the text fields of the login dialog. Only
 * the port needs conversion. It is shown as decimal text, with a stored 0 shown as 3306. It is
 * accepted back only as a plain decimal number up to 65535, and storeInto writes and saves the
 * settings only when that check passes.
 */
#include "db/MySqlLoginFields.h"

#include "base/Numbers.h"
#include "config/MySqlIni.h"

namespace {

constexpr int kDefaultPort = 3306;
constexpr std::int64_t kLargestPort = 65535;

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

MySqlLoginFields MySqlLoginFields::fromSettings(const MySqlIni& settings)
{
    return MySqlLoginFields {settings.username, settings.password, settings.dbAddr,
        formatInt(settings.dbPort == 0 ? kDefaultPort : settings.dbPort), settings.dbName};
}

std::optional<int> MySqlLoginFields::portNumber() const
{
    std::string_view digits = trimBlanks(port);
    // Only digits are allowed, so signs, blanks inside the number and other text are refused: "
    // 8080 " gives 8080, while "+80" and "80a" give nothing.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::optional<std::int64_t> value = parseInt(digits);
    // Digits that parseInt cannot read or that exceed 65535, such as "70000", give nothing. "0" is
    // accepted and stored as 0, which fromSettings shows again as 3306.
    if (!value || *value > kLargestPort)
        return std::nullopt;
    return static_cast<int>(*value);
}

bool MySqlLoginFields::storeInto(MySqlIni& settings) const
{
    std::optional<int> number = portNumber();
    // The port is checked before any field is assigned, so a refused port leaves the settings and
    // the file unchanged.
    if (!number)
        return false;
    settings.username = userName;
    settings.password = password;
    settings.dbAddr = address;
    settings.dbPort = *number;
    settings.dbName = databaseName;
    settings.save();
    return true;
}
