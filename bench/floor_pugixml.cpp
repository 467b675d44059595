// The floor of `linkforger-cli compile` as a whole process, for
// bench/cli_compile_floor.sh: a program without Qt that parses both project
// files of a configuration folder with the XML parser, walks them and writes
// two banks of the compile's sizes into its bin folder.
//   floor_pugixml CONFIGURATION_FOLDER
#include "bench/PugixmlFloor.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: floor_pugixml CONFIGURATION_FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    lf::bench::FloorBanks banks;
    if (!lf::bench::floorCompile(folder + "/ParGen.xml", folder + "/LoRaWAN_SetAccess.xml",
                                 banks) ||
        !lf::bench::writeFloorBanks(folder + "/bin", banks)) {
        std::fputs("floor_pugixml: the configuration cannot be read or its bin folder written\n",
                   stderr);
        return 1;
    }
    return 0;
}
