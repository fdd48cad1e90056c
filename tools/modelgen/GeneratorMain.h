#pragma once
// The command line of the build's generators: a data folder in, an output folder out.

#include <iostream>
#include <string>
#include <vector>

namespace rw::gen {

// Runs one generator on the folders named on the command line, printing its
// errors under the program's name; the exit code a build step expects.
template <typename Generator>
int GeneratorMain(int argc, char** argv, const char* program, Generator generate) {
    if (argc != 3) {
        std::cerr << "usage: " << program << " <data folder> <output folder>\n";
        return 2;
    }
    std::vector<std::string> errors;
    if (generate(argv[1], argv[2], errors)) return 0;
    for (const auto& e : errors) std::cerr << program << ": " << e << "\n";
    return 1;
}

} // namespace rw::gen
