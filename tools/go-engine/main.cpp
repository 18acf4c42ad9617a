// jl-go-engine: answers one job of the grid's workers on standard output.
#include "EngineJob.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return go_engine::runEngine(arguments, std::cout, std::cerr);
}
