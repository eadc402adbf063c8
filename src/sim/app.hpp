#pragma once
#include <string>
#include <vector>

namespace mv::sim {

// The whole driver: parses the command line, runs a script, an autoplay or a
// replay, and returns the exit status (0 fine, 1 an error was answered or a
// replay differed, 2 a bad command line or data folder).
int runDriver(const std::vector<std::string>& args);

}  // namespace mv::sim
