// The Wayland fix of the selection on its own, for the end-to-end tests
// until the program's --fix-selection picks it in a Wayland session:
//     wayland_fix_selection [--full | --eng-rus | --rus-eng]

#include "wayland/FixSelection.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    using sorviken::Direction;
    Direction direction = Direction::Full;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--full") {
            direction = Direction::Full;
        } else if (option == "--eng-rus") {
            direction = Direction::EngRus;
        } else if (option == "--rus-eng") {
            direction = Direction::RusEng;
        } else {
            std::fprintf(stderr, "usage: %s [--full | --eng-rus | --rus-eng]\n", argv[0]);
            return 2;
        }
    }
    return sorviken::desktop::wayland::fixSelection({direction, false, {}});
}
