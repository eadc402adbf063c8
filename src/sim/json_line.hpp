#pragma once
// The driver's one output format: a JSON value on one line, with ", " and
// ": " between items, keys in the order they were added, and numbers that
// are whole printed without a fraction, so answers read the same on every
// machine and compare byte for byte.
#include <string>

#include <nlohmann/json.hpp>

namespace mv::sim {

using Json = nlohmann::ordered_json;

std::string jsonLine(const Json& j);

}  // namespace mv::sim
