// Build tool: writes the program icon as the .ico of the Windows resource.
#include "icone_ico.hpp"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : generer_icone FICHIER.ico\n");
        return 2;
    }
    const std::string octets = fenetre::octets_ico();
    std::ofstream f(argv[1], std::ios::binary);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    return f.flush() ? 0 : 1;
}
