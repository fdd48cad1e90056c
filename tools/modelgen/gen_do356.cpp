// Writes DO356.sys and DO356.ui from the readable sources; fails on bad data.
//   gen_do356 <data folder> <output folder>

#include <iostream>

#include "ModelBuild.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen_do356 <data folder> <output folder>\n";
        return 2;
    }
    std::vector<std::string> errors;
    if (rw::gen::Generate(argv[1], argv[2], errors)) return 0;
    for (const auto& e : errors) std::cerr << "gen_do356: " << e << "\n";
    return 1;
}
