#include "sim/options.hpp"

#include <charconv>
#include <cmath>
#include <ctime>

namespace mv::sim {

const char* const kUsage =
    "usage: mavrok-sim [--seed N] [--data DIR] [--platform android|ios|other] [--day D] [--render]\n"
    "                  [--record FILE] [SCRIPT]\n"
    "       mavrok-sim --autoplay SECONDS [--seed N] [--data DIR] [--platform ...] [--day D] [--record FILE]\n"
    "       mavrok-sim --replay FILE [--data DIR]\n";

const char* osName(OsKind os) {
  switch (os) {
    case OsKind::Android: return "android";
    case OsKind::iOS: return "ios";
    case OsKind::Other: break;
  }
  return "other";
}

std::optional<OsKind> osFromName(const std::string& name) {
  if (name == "android") return OsKind::Android;
  if (name == "ios") return OsKind::iOS;
  if (name == "other") return OsKind::Other;
  return std::nullopt;
}

int todayDayOfMonth() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

namespace {
template <class T>
bool parseWhole(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  bool haveScript = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!parseWhole(v, o.seed)) { error = "--seed wants a whole number, not " + v; return std::nullopt; }
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) { error = "--data wants a folder"; return std::nullopt; }
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      auto os = osFromName(v);
      if (!os) { error = "--platform is android, ios or other, not " + v; return std::nullopt; }
      o.os = *os;
    } else if (a == "--day") {
      if (!value(v)) return std::nullopt;
      if (!parseWhole(v, o.day) || o.day < 1 || o.day > 31) {
        error = "--day wants a day of the month 1..31, not " + v;
        return std::nullopt;
      }
    } else if (a == "--render") {
      o.render = true;
    } else if (a == "--autoplay") {
      if (!value(v)) return std::nullopt;
      double s = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
      if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(s) || s < 0) {
        error = "--autoplay wants a number of seconds, not " + v;
        return std::nullopt;
      }
      o.autoplaySeconds = s;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replayFile)) return std::nullopt;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      if (haveScript) { error = "only one script, not " + a; return std::nullopt; }
      haveScript = true;
      o.script = a;
    }
  }
  if (o.day == 0) o.day = todayDayOfMonth();
  if (!o.replayFile.empty() && (o.autoplaySeconds >= 0 || haveScript || !o.recordFile.empty())) {
    error = "--replay plays a file alone: no script, --autoplay or --record";
    return std::nullopt;
  }
  if (o.autoplaySeconds >= 0 && haveScript) {
    error = "--autoplay takes no script";
    return std::nullopt;
  }
  return o;
}

}  // namespace mv::sim
