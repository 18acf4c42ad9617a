#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The fields of a provider text, in text order, bound to the members they are
// encoded from and decoded into.
//
// Text: "[1]" then the fields separated by ","; ints and bools in decimal
// (bools 0 or 1), reals in their shortest form with at most six significant
// digits, texts as they stand, a map as key "|" value "|" for each entry in
// ascending byte order of the key. Inside texts and map keys the bytes that
// would break the line apart ("%", ",", "|" and blanks or control bytes) are
// written as "%" and two hex digits; decoding turns every "%" followed by two
// hex digits back into its byte and keeps any other "%".
//
// Decoding drops everything up to and including the first "]" and splits the
// rest at ","; blanks around items are ignored and items beyond the last field
// are too. Each map item sets the entries it names and keeps the others.
class ProviderFields {
public:
    using RealMap = std::map<std::string, double>;

    ProviderFields& add(int& member);
    ProviderFields& add(bool& member);
    ProviderFields& add(double& member);
    ProviderFields& add(std::string& member);
    ProviderFields& add(RealMap& member);

    std::string encode() const;
    // Parses every field first and assigns only when all of them parse.
    bool decode(std::string_view text) const;
    // What decode would assign to the text member (bound by add), without
    // assigning anything; nothing when the text does not decode or the
    // member is not bound.
    std::optional<std::string> textOf(const std::string& member, std::string_view text) const;

private:
    using Member = std::variant<int*, bool*, double*, std::string*, RealMap*>;
    using Parsed = std::variant<int, bool, double, std::string, RealMap>;

    std::optional<std::vector<Parsed>> parse(std::string_view text) const;

    std::vector<Member> members_;
};
