/*
 * Converts field values for by-name access and splits names into the base and index that
 * FieldTable looks up.
 */
#include "engine/fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace mv {

std::optional<double> asNumber(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

std::optional<int> asInteger(const Value& v) {
  const std::optional<double> d = asNumber(v);
  if (!d) return std::nullopt;
  // Clamping would let NaN through to the cast, which is undefined for it.
  if (std::isnan(*d)) return 0;
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(*d, lo, hi));
}

double numberOf(const Value& v, std::string_view what) {
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (auto d = std::get_if<double>(&v)) return *d;
  throw std::logic_error(std::string(what) + " is a text, not a number");
}

std::string describe(const Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return "null";
  if (auto s = std::get_if<std::string>(&v)) return *s;
  char buf[64];
  // Seventeen significant digits let a double be read back exactly.
  std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(v));
  return buf;
}

std::optional<FieldName> parseFieldName(std::string_view name) {
  FieldName out;
  const auto open = name.find('[');
  if (open == std::string_view::npos) {
    if (name.empty()) return std::nullopt;
    out.base = std::string(name);
    return out;
  }
  // With ']' last, the name has at least open + 2 characters, so the length below cannot wrap:
  // "ab[12]" gives 6 - 2 - 2 = 2 digits.
  if (open == 0 || name.back() != ']') return std::nullopt;
  const auto digits = name.substr(open + 1, name.size() - open - 2);
  int idx = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), idx);
  // Parsing stops at the first non-digit, so "a[3x]" fails the end check; "a[-1]" parses, and
  // FieldTable's range check refuses it.
  if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  out.base = std::string(name.substr(0, open));
  out.index = idx;
  out.indexed = true;
  return out;
}

}  // namespace mv
