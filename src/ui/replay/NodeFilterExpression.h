#pragma once

#include <string>

// The conditions of the replay window's "New Node" group, as the user set
// them, and the condition expression they make for a node listener.
struct NodeFilter {
    struct Row {
        bool included = false;
        // The row's condition is negated.
        bool inverted = false;
    };

    // "Type": the value ("black", "white", "current", "opponent" or typed)
    // compared with the attribute ("color" or "type") of the new node.
    Row type;
    std::string typeValue = "black";
    std::string typeAttribute = "color";
    // "Winrate": comparisons written without their variable (">=0.85").
    Row winrate;
    std::string winrateText = ">=0.85";
    // "Pn/Dn": comparisons of "Pn" and "Dn" ("Pn>=10 && Dn<=5").
    Row proofNumbers;
    std::string proofNumbersText = "Pn>=10 && Dn<=5";
    // "Winner": "black", "white" or "unknown".
    Row winner;
    std::string winnerValue = "black";
    // "Hash": the position key.
    Row hash;
    std::string hashText = "##HashKey##";
    // "Holds": the conditions must have held this many times.
    Row holds;
    std::string holdsCount = "100";
    // "&&" or "||".
    std::string joiner = "&&";
};

// The included rows' conditions in the order Type, Winrate, Pn/Dn, Winner,
// Hash, joined by the joiner; "true" when none is included; wrapped as
// "hold(...) >= N" when "Holds" is. For instance Type (opponent, color) and
// Winrate ">=0.25 && <=0.75" give
// "$color != @color && ($winrate >= 0.25 && $winrate <= 0.75)".
std::string nodeFilterExpression(const NodeFilter& filter);

// The Winrate row's text with the variable before every comparison:
// ">=0.85" gives "$winrate >= 0.85".
std::string winrateCondition(const std::string& text);
// The Pn/Dn row's text in the expression's names: "Pn>=10" gives "$proof>=10".
std::string proofNumberCondition(const std::string& text);
