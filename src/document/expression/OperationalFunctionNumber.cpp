/*
 * Recognises number terms: for example, 12 and 3.5 pass, while . and 1.2.3 fail.
 */
#include "document/expression/OperationalFunctionNumber.h"

bool OperationalFunctionNumber::isNumber(std::string_view term)
{
    bool digit = false;
    int points = 0;
    for (char c : term) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return false;
    }
    return digit && points <= 1;
}
