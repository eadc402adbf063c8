// mavrok-sim: the game without a window, driven by a script, by autoplay or
// by a replay. See docs/driver.md.
#include <string>
#include <vector>

#include "sim/app.hpp"

int main(int argc, char** argv) { return mv::sim::runDriver(std::vector<std::string>(argv + 1, argv + argc)); }
