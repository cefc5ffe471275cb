#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// The command line converter: returns the exit code (0 done, 1 a file failed,
// 2 a usage error, 3 a route check that found a point in question).
int executer(const std::vector<std::string>& arguments, std::ostream& sortie,
             std::ostream& erreurs);

// What the CLI says when its report cannot be written to the standard output, the
// system's error number given: one line for the error stream.
std::string echec_sortie_standard(int code);

} // namespace cli
