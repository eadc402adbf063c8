/*
 * Walks a JSON value recursively and appends its text to a single string. Objects and arrays
 * recurse through write, floating-point numbers go through number, and strings, integers, booleans
 * and null are left to the library's own dump.
 */
#include "sim/json_line.hpp"

#include <charconv>
#include <cmath>

namespace mv::sim {

namespace {

void number(std::string& out, double v) {
  // JSON has no spelling for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Whole values within the exactly representable range print as integers;
  // -0 prints as 0.
  if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
    out += std::to_string(static_cast<long long>(v));
    return;
  }
  char buf[64];
  // With no precision given, to_chars writes the shortest text that reads back as the same double,
  // in any locale: 0.1 stays 0.1.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, ec == std::errc() ? p : buf);
}

void write(std::string& out, const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        // Wrapping the key as a JSON string lets dump quote and escape it; bytes that are not
        // UTF-8 are replaced instead of throwing.
        out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ": ";
        write(out, it.value());
      }
      out += '}';
      break;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& v : j) {
        if (!first) out += ", ";
        first = false;
        write(out, v);
      }
      out += ']';
      break;
    }
    case Json::value_t::number_float: number(out, j.get<double>()); break;
    default: out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string jsonLine(const Json& j) {
  std::string out;
  write(out, j);
  return out;
}

}  // namespace mv::sim
