// Writes DO356.sys and DO356.ui from the readable sources; fails on bad data.
//   gen_do356 <data folder> <output folder>

#include "GeneratorMain.h"
#include "ModelBuild.h"

int main(int argc, char** argv) {
    return rw::gen::GeneratorMain(argc, argv, "gen_do356", rw::gen::Generate);
}
