/*
 * Reads a new password from standard input: on a terminal, echo is switched off and the password
 * must be typed twice and agree; otherwise the first line is taken as it is. readLine serves both
 * paths and strips one trailing carriage return, so a line ending in CRLF yields the same password
 * as one ending in LF.
 */
#include "jl-broker/PasswordInput.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace broker {

namespace {

std::optional<std::string> readLine(std::istream& in)
{
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<std::string> readHidden(const char* prompt)
{
    std::cerr << prompt << std::flush;
    termios saved {};
    // When tcgetattr fails because input is not a terminal, echo is left alone and nothing is
    // restored afterwards.
    bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::optional<std::string> line = readLine(std::cin);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << "\n";
    }
    return line;
}

} // namespace

std::optional<std::string> readNewPassword(std::string& error)
{
    if (!::isatty(STDIN_FILENO)) {
        std::optional<std::string> line = readLine(std::cin);
        if (!line)
            error = "no password on standard input";
        return line;
    }
    std::optional<std::string> first = readHidden("Password: ");
    // The second prompt appears only when the first read got a line; end of input at either prompt
    // gives the same error.
    std::optional<std::string> second = first ? readHidden("Password again: ") : std::nullopt;
    if (!first || !second) {
        error = "no password given";
        return std::nullopt;
    }
    if (*first != *second) {
        error = "the two passwords differ";
        return std::nullopt;
    }
    return first;
}

} // namespace broker
