#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Standard streams found closed when the program started, held on the null device
// since so that no file opened later takes their place: "-" then names nothing.
struct flux_fermes {
    bool entree = false;
    bool sortie = false;
};

// The command line converter: returns the exit code (0 done, 1 a file failed,
// 2 a usage error, 3 a route check that found a point in question).
int executer(std::vector<std::string> arguments, std::ostream& sortie, std::ostream& erreurs,
             flux_fermes fermes = {});

} // namespace cli
