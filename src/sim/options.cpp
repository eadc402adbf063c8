/*
 * Turns the command-line words into one Options value in a single pass from left to right, then
 * checks how the options combine. An option with a value consumes the next word, and a bad word
 * ends parsing with the reason in the caller's error text. The combination checks wait until the
 * last word is read, so the order of options does not matter. A study is settled before the other
 * checks, as it has rules of its own.
 */
#include "sim/options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <sstream>

#include "player/arsenal.hpp"

namespace mv::sim {

const char* const kUsage =
    "usage: mavrok-sim [--seed N] [--data DIR] [--platform android|ios|other] [--day D] [--render]\n"
    "                  [--record FILE] [SCRIPT]\n"
    "       mavrok-sim --autoplay SECONDS [--skill head|body|miss] [--seed N] [--data DIR] [--platform ...]\n"
    "                  [--day D] [--record FILE]\n"
    "       mavrok-sim --replay FILE [--data DIR] [SCRIPT]\n"
    "       mavrok-sim --study RUNS [--jobs N] [--weapon W,...] [--hp-stage S,...] [--skill K,...] [--out DIR]\n"
    "                  [--seed N] [--platform ...] [--day D] [--no-report]\n";

// osFromName reads these same names back, so a platform written into a replay header survives the
// round trip.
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
// The whole word must be the number: "12x" reads as 12 but stops before the x, so it is refused,
// as are an empty word and a value too large for T. `out` may already hold the 12 by then, so use
// it only after true.
template <class T>
bool parseWhole(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> commaList(const std::string& v) {
  std::vector<std::string> out;
  std::stringstream in(v);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(item);
  // getline reports no empty item after a final comma: "1," would give just "1". Adding the item
  // here lets the caller see the gap. An empty text gives no items at all.
  if (!v.empty() && v.back() == ',') out.emplace_back();
  return out;
}

// A weapon the normal player form carries, by number, name or kind
// ("3", "M4", "shotgun", "Baseball Launcher", "launcher").
std::optional<int> carriedWeapon(const std::string& word) {
  // The first matching row wins, so a kind shared by several weapons picks the one that comes
  // first in the table.
  for (const WeaponRow& r : kWeaponTable) {
    if (std::string(r.ridesOn) != "player_main") continue;
    if (word == std::to_string(r.num) || lower(word) == lower(r.name) || lower(word) == lower(r.kind)) return r.num;
  }
  return std::nullopt;
}

// Filters the table as carriedWeapon does, so the error message lists the same weapons that are
// accepted.
std::string carriedWeapons() {
  std::string s;
  for (const WeaponRow& r : kWeaponTable)
    if (std::string(r.ridesOn) == "player_main") s += (s.empty() ? "" : ", ") + std::to_string(r.num) + " " + r.kind;
  return s;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // The defaults cannot tell whether an option was given: skills already holds one entry, and an
  // empty script name means standard input.
  bool haveScript = false, haveSkill = false;
  std::string studyOnly;  // the last option that only a study takes
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like and moves i past it, so "--day -1" reaches the
    // range check instead of being read as an option.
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
      if (!parseWhole(v, o.seed)) {
        error = "--seed wants a whole number, not " + v;
        return std::nullopt;
      }
    } else if (a == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) {
        error = "--data wants a folder";
        return std::nullopt;
      }
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      auto os = osFromName(v);
      if (!os) {
        error = "--platform is android, ios or other, not " + v;
        return std::nullopt;
      }
      o.os = *os;
    } else if (a == "--day") {
      if (!value(v)) return std::nullopt;
      // 0 is refused because it marks an unset day, which is filled in after the loop.
      if (!parseWhole(v, o.day) || o.day < 1 || o.day > 31) {
        error = "--day wants a day of the month 1..31, not " + v;
        return std::nullopt;
      }
      o.daySet = true;
    } else if (a == "--render") {
      o.render = true;
    } else if (a == "--autoplay") {
      if (!value(v)) return std::nullopt;
      double s = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
      // from_chars also accepts "inf" and "nan", so finiteness needs its own check. A negative
      // time would read as no autoplay; 0 is allowed.
      if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(s) || s < 0) {
        error = "--autoplay wants a number of seconds, not " + v;
        return std::nullopt;
      }
      o.autoplaySeconds = s;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replayFile)) return std::nullopt;
    } else if (a == "--skill") {
      if (!value(v)) return std::nullopt;
      // Drops the default, and the list of an earlier --skill: the last one given counts.
      o.skills.clear();
      for (const auto& name : commaList(v)) {
        auto k = skillFromName(name);
        if (!k) {
          error = "--skill is head, body or miss (or a list of them), not " + v;
          return std::nullopt;
        }
        o.skills.push_back(*k);
      }
      haveSkill = true;
    } else if (a == "--study") {
      if (!value(v)) return std::nullopt;
      if (!parseWhole(v, o.studyRuns) || o.studyRuns < 1 || o.studyRuns > 1000000) {
        error = "--study wants a number of runs 1..1000000, not " + v;
        return std::nullopt;
      }
    } else if (a == "--jobs") {
      if (!value(v)) return std::nullopt;
      if (!parseWhole(v, o.jobs) || o.jobs < 1 || o.jobs > 1024) {
        error = "--jobs wants a number of processes 1..1024, not " + v;
        return std::nullopt;
      }
      // Only noted here, because --study may still follow; the check after the loop needs the name
      // for its message.
      studyOnly = a;
    } else if (a == "--weapon") {
      if (!value(v)) return std::nullopt;
      o.weapons.clear();
      for (const auto& w : commaList(v)) {
        auto n = carriedWeapon(w);
        if (!n) {
          error = "--weapon names weapons the player carries (" + carriedWeapons() + "), not " + w;
          return std::nullopt;
        }
        o.weapons.push_back(*n);
      }
      studyOnly = a;
    } else if (a == "--hp-stage") {
      if (!value(v)) return std::nullopt;
      o.hpStages.clear();
      for (const auto& st : commaList(v)) {
        int n = -1;
        if (!parseWhole(st, n) || n < 0 || n > 3) {
          error = "--hp-stage is 0..3 (or a list), not " + st;
          return std::nullopt;
        }
        o.hpStages.push_back(n);
      }
      studyOnly = a;
    } else if (a == "--out") {
      if (!value(o.outDir)) return std::nullopt;
      if (o.outDir.empty()) {
        error = "--out wants a folder";
        return std::nullopt;
      }
      studyOnly = a;
    } else if (a == "--no-report") {
      o.report = false;
      studyOnly = a;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      error = "unknown option " + a;
      return std::nullopt;
    } else {
      // A lone "-" also ends up here and counts as a script, so a second script word after it is
      // refused.
      if (haveScript) {
        error = "only one script, not " + a;
        return std::nullopt;
      }
      haveScript = true;
      o.script = a;
    }
  }
  // A study is the same study on any day: its runs play on the 15th unless told.
  if (o.day == 0) o.day = o.studyRuns > 0 ? 15 : todayDayOfMonth();
  // autoplaySeconds starts at -1, so >= 0 means it was given, even as 0. A study returns from this
  // block, and the checks below see only single runs.
  if (o.studyRuns > 0) {
    if (o.autoplaySeconds >= 0 || haveScript || !o.replayFile.empty() || !o.recordFile.empty() || o.render ||
        !o.dataDir.empty()) {
      error = "--study plays its own runs: no script, --autoplay, --replay, --record, --render or --data";
      return std::nullopt;
    }
    return o;
  }
  if (!studyOnly.empty()) {
    error = studyOnly + " belongs to --study";
    return std::nullopt;
  }
  // "--autoplay 60 --skill head,body" is refused here: the list has two entries, and a single run
  // plays one.
  if (haveSkill && (o.autoplaySeconds < 0 || o.skills.size() != 1)) {
    error = "--skill takes one skill, with --autoplay (or a list with --study)";
    return std::nullopt;
  }
  // A script is left out of this check on purpose of the rule it states: it may follow the
  // replayed file.
  if (!o.replayFile.empty() && (o.autoplaySeconds >= 0 || !o.recordFile.empty())) {
    error = "--replay plays a file, then an optional script: no --autoplay or --record";
    return std::nullopt;
  }
  if (o.autoplaySeconds >= 0 && haveScript) {
    error = "--autoplay takes no script";
    return std::nullopt;
  }
  return o;
}

}  // namespace mv::sim
