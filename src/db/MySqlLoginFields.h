#pragma once

#include <optional>
#include <string>

class MySqlIni;

// The five fields of the "Database Login" dialog, as the user sees them.
struct MySqlLoginFields {
    std::string userName;
    // Shown masked.
    std::string password;
    std::string address;
    std::string port;
    std::string databaseName;

    // Filled from the settings; a stored port of 0 is shown as "3306".
    static MySqlLoginFields fromSettings(const MySqlIni& settings);

    // The port as a number: decimal digits (blanks around them allowed) for
    // a value up to 65535; nothing for any other text.
    std::optional<int> portNumber() const;

    // Stores the fields into the settings and saves the file. False, with
    // nothing changed, when the port is not a number (see portNumber).
    bool storeInto(MySqlIni& settings) const;
};
