// Writes the headers that name each model's patch positions; fails on bad data.
//   gen_positions <data folder> <output folder>

#include <iostream>

#include "PositionNames.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_positions <data folder> <output folder>\n";
        return 2;
    }
    std::vector<std::string> errors;
    if (rw::gen::GeneratePositionHeaders(argv[1], argv[2], errors)) return 0;
    for (const auto& e : errors) std::cerr << "gen_positions: " << e << "\n";
    return 1;
}
