/*
 * Turns the replay window's node filter settings into one condition expression. The two row
 * helpers rewrite the user's short forms into the expression's variables, and nodeFilterExpression
 * joins the included rows in a fixed order, adding parentheses where negation or grouping needs
 * them.
 */
#include "ui/replay/NodeFilterExpression.h"

#include <cctype>

namespace {

bool isOperator(char c)
{
    return c == '!' || c == '<' || c == '=' || c == '>';
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool combines(const std::string& part)
{
    // A part holding & or | combines conditions and needs parentheses to keep its grouping against
    // the joiner.
    return part.find_first_of("&|") != std::string::npos;
}

} // namespace

std::string winrateCondition(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Trace for ">=0.85": '>' gets "$winrate " before it, '=' follows an operator and is
        // copied as is, '0' follows one and gets a space first, giving "$winrate >= 0.85".
        const bool afterOperator = i > 0 && isOperator(text[i - 1]);
        if (isOperator(c) && !afterOperator)
            result += "$winrate ";
        else if (afterOperator && !isOperator(c) && c != ' ')
            result += ' ';
        result += c;
    }
    return result;
}

std::string proofNumberCondition(const std::string& text)
{
    // The whole text is lowered, so every 'p' becomes $proof and every 'd' $disproof, each
    // dropping an 'n' right after it: "Pn>=10 && Dn<=5" gives "$proof>=10 && $disproof<=5".
    const std::string lower = lowerCase(text);
    std::string result;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (c == 'p' || c == 'd') {
            result += c == 'p' ? "$proof" : "$disproof";
            if (i + 1 < lower.size() && lower[i + 1] == 'n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string nodeFilterExpression(const NodeFilter& filter)
{
    const std::string joiner = " " + filter.joiner + " ";
    std::string result;
    auto append = [&](const NodeFilter::Row& row, std::string part, bool wrapCombined) {
        if (!row.included)
            return;
        if (row.inverted)
            part = "!(" + part + ")";
        else if (wrapCombined && combines(part))
            part = "(" + part + ")";
        if (!result.empty())
            result += joiner;
        result += part;
    };

    const std::string attribute = "$" + filter.typeAttribute;
    const std::string value = lowerCase(filter.typeValue);
    std::string typePart;
    // "current" and "opponent" compare with the @ attribute; any other value is compared as typed,
    // not lowered.
    if (value == "current")
        typePart = attribute + " == @" + filter.typeAttribute;
    else if (value == "opponent")
        typePart = attribute + " != @" + filter.typeAttribute;
    else
        typePart = attribute + " == " + filter.typeValue;
    append(filter.type, typePart, false);
    append(filter.winrate, winrateCondition(filter.winrateText), true);
    append(filter.proofNumbers, proofNumberCondition(filter.proofNumbersText), true);
    append(filter.winner, "$winvalue == " + filter.winnerValue, false);
    append(filter.hash, "$hashkey == " + filter.hashText, false);
    if (result.empty())
        result = "true";
    // Holds wraps the whole joined condition, including the "true" used when no row is included.
    if (filter.holds.included)
        result = "hold(" + result + ") >= " + filter.holdsCount;
    return result;
}
