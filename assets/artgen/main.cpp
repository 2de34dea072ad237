// artgen: draws every picture, sprite sheet and physics shape of the game, for the HD and the
// Normal device class, into the resources directory.
//
//   artgen <resources dir> <assets source dir>           generate everything
//   artgen --contact-sheets <resources dir> <out dir>    labelled review sheets of what exists
//
// Deterministic: fixed seeds, no clock, no environment.
#include <cstdio>   // std::fprintf
#include <cstring>  // std::strcmp
#include <string>   // std::string

#include "assets/artgen/Families.h"  // draw*, writeContactSheets
#include "assets/artgen/Output.h"    // Output, hdClass, normalClass

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--contact-sheets") == 0)
        return art::writeContactSheets(argv[2], argv[3]) ? 0 : 1;
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen <resources dir> [assets dir]\n"
                             "       artgen --contact-sheets <resources dir> <out dir>\n");
        return 2;
    }
    const std::string resources = argv[1];
    bool ok = true;
    for (const art::DeviceClass& dc : {art::hdClass(), art::normalClass()}) {
        art::Output out(dc);
        art::drawCharacters(out);
        art::drawCave(out);
        art::drawRunObjects(out);
        art::drawButtonsAndIcons(out);
        art::drawBackgrounds(out);
        art::drawHelpPages(out);
        ok = out.write(resources) && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "ARTGEN: some resources could not be written\n");
        return 1;
    }
    return 0;
}
