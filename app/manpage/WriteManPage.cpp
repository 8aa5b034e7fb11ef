// Writes the manual page tunnix(6) to the file named on the command line. The build runs it, so
// the page always lists the options the executable parses.

#include "app/ManPage.h"
#include "engine/platform/Version.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tunnix_manpage OUTPUT.6\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << ManPage(OptionTable(), TUNNIX_VERSION);
    out.close();
    if (!out) {
        std::fprintf(stderr, "tunnix_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
