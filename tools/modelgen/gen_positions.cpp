// Writes the headers that name each model's patch positions; fails on bad data.
//   gen_positions <data folder> <output folder>

#include "GeneratorMain.h"
#include "PositionNames.h"

int main(int argc, char** argv) {
    return rw::gen::GeneratorMain(argc, argv, "gen_positions", rw::gen::GeneratePositionHeaders);
}
