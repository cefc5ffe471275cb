#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// The command line converter: returns the exit code (0 done, 1 a file failed,
// 2 a usage error, 3 a route check that found a point in question).
int executer(const std::vector<std::string>& arguments, std::ostream& sortie,
             std::ostream& erreurs);

} // namespace cli
