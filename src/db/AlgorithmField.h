#pragma once

#include <string>
#include <vector>

// A double column that a search algorithm adds to the moves table, with its
// default. The name must be an SQL identifier.
struct AlgorithmField {
    std::string name;
    double defaultValue = 0;
};

using AlgorithmFields = std::vector<AlgorithmField>;
