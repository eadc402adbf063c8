/*
 * Carries out script lines and answers them in JSON. ScriptRunner::run splits a line into words,
 * finds the command's row in kCommands, checks the number of arguments and calls the row's handler
 * with a Call. The handler returns its answer or throws Failure to refuse, and sets flags in the
 * Call when it prints nothing or has changed the game. From these, run makes the output line, the
 * replay record and the counts of errors and missed checks. expect reads fields, state, counts and
 * stored values through the handlers of the matching commands, so it checks what they would print.
 */
#include "sim/script.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/common/ini.hpp"
#include "sim/fields_json.hpp"
#include "sim/replay.hpp"

namespace mv::sim {

namespace {

// A command refused: answered as an error naming the line.
struct Failure {
  // Holds no line number, as run puts "line N: " in front. Failure is not a std::exception, which
  // lets run tell a refusal from a throw inside the game.
  std::string what;
};

// One command being carried out: its words (the command first), the line
// they came from, and what the command says about itself.
struct Call {
  Session& s;
  const ShotFn& shot;
  bool renderRequested;
  // The words and the line are references and must outlive the Call, as they do in run and read.
  const std::vector<std::string>& w;
  const std::string& line;
  int lineNo;
  bool answers = true;   // false: the command prints nothing
  bool changes = false;  // it changed the game other than by touch: recorded

  // The command itself is w[0], so there must be at least one word.
  std::size_t argc() const { return w.size() - 1; }
  World& world() { return s.world(); }
};

using Handler = Json (*)(Call&);

// As maxArgs this means no upper limit, since no argument count can exceed it.
constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// A row of the command table: the driver reads commands and writes `help`
// from it. A line whose argument count is outside [minArgs, maxArgs] is
// answered "usage: USAGE".
struct Command {
  std::string_view name;
  const char* usage;
  std::size_t minArgs, maxArgs;
  Handler run;
  const char* help;
};

// The section each storage file keeps its keys in.
const char* sectionOf(const std::string& file) {
  // File names must match exactly. Any other name gives null, which `file` answers as an unknown
  // file.
  if (file == "init.ini") return "Main";
  if (file == "Guns.ini") return "Guns";
  if (file == "goals.ini") return "Goals";
  return nullptr;
}

// id and number are general slots whose meaning depends on op, so each operation gives them its
// own keys. An operation not listed shows just its name.
Json callJson(const ServiceCall& c) {
  Json j;
  j["op"] = c.op;
  if (c.op == "post_achievement") {
    j["id"] = c.id;
    j["percent"] = c.number;
  } else if (c.op == "post_score") {
    j["id"] = c.id;
    j["score"] = c.number;
  } else if (c.op == "open_url") {
    j["url"] = c.id;
  } else if (c.op == "ad_init") {
    j["id"] = c.id;
  } else if (c.op == "banner_add") {
    j["id"] = c.id;
    j["type"] = c.number;
  } else if (c.op == "banner_move") {
    j["x"] = c.number;
  }
  return j;
}

// `what` names the argument in the error, as in "X is not a number: abc".
double number(const std::string& word, const char* what) {
  auto n = parseNumber(word);
  if (!n) throw Failure{std::string(what) + " is not a number: " + word};
  return *n;
}

std::string trimmedEnd(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// No frame runs once the game has ended the process, as on a device.
void stepFrames(Session& s, std::int64_t n) {
  // The quit flag is tested before each step, so the frame that asks to quit is completed and the
  // ones after it do not run.
  for (std::int64_t i = 0; i < n && !s.plat().system.quitRequested; ++i) s.step();
}

// The entities a target word names: a kind or family (`kind` set to it),
// or `#ID` (`kind` null; nothing when the entity is gone).
std::vector<Entity*> target(World& w, const std::string& word, const KindInfo** kind) {
  *kind = nullptr;
  // A lone "#" is no id and goes on to the kind lookup.
  if (word.size() > 1 && word[0] == '#') {
    auto n = parseNumber(word.substr(1));
    // The id is checked as a double before the cast: #1.5 is refused instead of being cut to 1,
    // and the upper limit is the largest 32-bit unsigned number.
    if (!n || *n < 1 || *n != std::floor(*n) || *n > 4294967295.0) throw Failure{"bad entity id " + word};
    Entity* e = w.get(Handle{static_cast<EntityId>(*n)});
    if (!e) return {};
    return {e};
  }
  // An unknown name is an error, while a known kind with no entities gives an empty list.
  const KindInfo* k = w.kinds().find(word);
  if (!k) throw Failure{"unknown kind " + word};
  *kind = k;
  return w.all(word);
}

// Checks the field against the kind, not against the entities found, so a misspelled field is an
// error even when no entity of that kind exists. For a family it is enough that one of its kinds
// has the field.
void requireField(const World& w, const std::string& targetWord, const KindInfo* kind, const Entity* byId,
                  const std::string& field) {
  const KindInfo* k = kind ? kind : (byId ? &byId->kind() : nullptr);
  if (!k) return;  // a removed #id: nothing to check against, nothing to change
  if (!kindHasField(w.kinds(), *k, field))
    throw Failure{"unknown field " + field + " of " + (kind ? kind->name : targetWord + " (" + k->name + ")")};
}

Json step(Call& c) {
  std::int64_t n = 1;
  if (c.argc() == 1) {
    const double d = number(c.w[1], "frame count");
    // The limits are checked before the cast to an integer. 0 is allowed and runs no frame.
    if (d < 0 || d != std::floor(d) || d > 1e9) throw Failure{"frame count must be a whole number >= 0: " + c.w[1]};
    n = static_cast<std::int64_t>(d);
  }
  stepFrames(c.s, n);
  // The frame actually reached, which is lower than asked for when the game quit on the way.
  return Json{{"frame", c.s.frame()}};
}

Json touch(Call& c) {
  c.s.touch(number(c.w[1], "X"), number(c.w[2], "Y"));
  // `changes` stays false because touch state belongs to a replay's frame records, not its command
  // records.
  c.answers = false;
  return {};
}

Json tap(Call& c) {
  const double x = number(c.w[1], "X"), y = number(c.w[2], "Y");
  c.s.touch(x, y);
  // A step after the touch and another after the release give the game one frame of each; without
  // the first step the press would be released before a frame had run.
  c.s.step();
  c.s.release();
  c.s.step();
  return Json{{"frame", c.s.frame()}};
}

Json release(Call& c) {
  c.s.release();
  c.answers = false;
  return {};
}

Json back(Call& c) {
  c.s.back();
  c.answers = false;
  return {};
}

Json gotoScreen(Call& c) {
  World& world = c.world();
  if (!world.screens().find(c.w[1])) throw Failure{"unknown screen " + c.w[1]};
  // Set before start, so that run still records the line if the game throws while changing
  // screens.
  c.changes = true;
  world.start(c.w[1]);
  return Json{{"screen", world.screen()}};
}

Json screen(Call& c) { return Json{{"screen", c.world().screen()}}; }

Json spawn(Call& c) {
  World& world = c.world();
  const auto& w = c.w;
  const KindInfo* k = world.kinds().find(w[1]);
  if (!k) throw Failure{"unknown kind " + w[1]};
  // A family has no make function of its own.
  if (!k->make) throw Failure{w[1] + " is a family: spawn one of its kinds"};
  const double x = number(w[2], "X"), y = number(w[3], "Y");
  // Every assignment is checked before the entity exists, so a bad one
  // leaves the game untouched.
  std::vector<std::pair<std::string, Value>> sets;
  for (std::size_t i = 4; i < w.size(); ++i) {
    // The first "=" splits the word, so a value may contain more of them: name=a=b sets name to
    // a=b. A word that starts with "=" names no field.
    const auto eq = w[i].find('=');
    if (eq == std::string::npos || eq == 0) throw Failure{"expected FIELD=VALUE, got " + w[i]};
    const std::string field = w[i].substr(0, eq);
    const FieldDesc<Entity>* d = entityField(*k, field);
    if (!d) throw Failure{"unknown field " + field + " of " + k->name};
    auto v = parseValue(d->type, w[i].substr(eq + 1));
    if (!v) throw Failure{"bad value for " + field + ": " + w[i].substr(eq + 1)};
    sets.emplace_back(field, std::move(*v));
  }
  // Set ahead of create for the same reason as in gotoScreen: a throw from the game must not lose
  // the record.
  c.changes = true;
  if (k->standIn) throw Failure{"kind " + k->name + " is a stand-in and makes nothing"};
  Entity* e = world.create(k->name, x, y);
  // Assignments run in the order typed. If the entity is no longer alive, the rest are skipped
  // without an error.
  for (const auto& [field, v] : sets)
    if (e->alive() && !tryWriteField(*e, field, v)) throw Failure{"cannot set " + field + " of " + k->name};
  return Json{{"id", e->id()}};
}

Json set(Call& c) {
  const auto& w = c.w;
  const KindInfo* k;
  auto ents = target(c.world(), w[1], &k);
  // Runs before the loop, so a wrong field is refused even when there is nothing to set.
  requireField(c.world(), w[1], k, ents.empty() ? nullptr : ents[0], w[2]);
  int n = 0;
  for (Entity* e : ents) {
    // A write to one entity may have ended another further down the list.
    if (!e->alive()) continue;
    const FieldDesc<Entity>* d = entityField(e->kind(), w[2]);
    if (!d) continue;  // a family member without that field
    // The value is parsed anew for each entity because kinds of one family may give the field
    // different types.
    auto v = parseValue(d->type, w[3]);
    if (!v) throw Failure{"bad value for " + w[2] + ": " + w[3]};
    if (tryWriteField(*e, w[2], *v)) ++n;
  }
  // A line that set nothing is not recorded.
  c.changes = n > 0;
  return Json{{"set", n}};
}

Json get(Call& c) {
  const KindInfo* k;
  auto ents = target(c.world(), c.w[1], &k);
  requireField(c.world(), c.w[1], k, ents.empty() ? nullptr : ents[0], c.w[2]);
  // The answer is an array even for one entity or none, so its form does not depend on what is
  // alive.
  Json values = Json::array();
  for (Entity* e : ents) values.push_back(entityFieldJson(*e, c.w[2]));
  return Json{{"values", values}};
}

Json remove(Call& c) {
  const KindInfo* k;
  auto ents = target(c.world(), c.w[1], &k);
  int n = 0;
  for (Entity* e : ents) {
    if (!e->alive()) continue;  // an earlier removal handler took it
    c.world().remove(*e);
    // Counts the entities removed by this loop; those a removal handler took along are not
    // included.
    ++n;
  }
  c.changes = n > 0;
  return Json{{"removed", n}};
}

Json count(Call& c) {
  const KindInfo* k;
  auto ents = target(c.world(), c.w[1], &k);
  // For #ID this is 1, or 0 once the entity is gone.
  return Json{{"count", ents.size()}};
}

Json list(Call& c) {
  std::vector<Entity*> ents;
  if (c.argc() == 1) {
    const KindInfo* k;
    ents = target(c.world(), c.w[1], &k);
  } else {
    ents = c.world().everything();
  }
  Json list = Json::array();
  for (Entity* e : ents)
    list.push_back(Json{{"id", e->id()}, {"kind", e->kind().name}, {"x", e->x}, {"y", e->y}, {"depth", e->depth}});
  return Json{{"entities", list}};
}

Json state(Call& c) {
  const auto& w = c.w;
  World& world = c.world();
  const FieldDesc<StateRecord>* d = stateField(world.state(), w[1]);
  if (!d) throw Failure{"unknown state field " + w[1]};
  if (c.argc() >= 2) {
    // A text value may hold spaces: the rest of the line is the value.
    std::string rest;
    if (c.argc() == 2) {
      rest = w[2];
    } else if (d->type == FieldType::Text) {
      // The search starts after the field name, so a value that repeats part of it is not found
      // too early. In "state name na me" the name ends at position 10 and "na" is found at 11,
      // giving "na me"; a search from the start would stop at 6. Cutting from the line keeps the
      // inner spaces as typed.
      const auto at = c.line.find(w[2], c.line.find(w[1]) + w[1].size());
      rest = trimmedEnd(c.line.substr(at));
    } else {
      throw Failure{"usage: state FIELD [VALUE]"};
    }
    auto v = parseValue(d->type, rest);
    if (!v || !world.state().fields().write(world.state(), w[1], *v))
      throw Failure{"bad value for " + w[1] + ": " + rest};
    c.changes = true;
  }
  // Read back from the state after a write, so the answer shows what was stored and not what was
  // typed.
  return Json{{"value", stateFieldJson(world, w[1])}};
}

Json file(Call& c) {
  const char* section = sectionOf(c.w[1]);
  if (!section) throw Failure{"unknown file " + c.w[1] + " (init.ini, Guns.ini or goals.ini)"};
  c.s.plat().storage.flush();  // what the game has saved so far, on disk
  std::ifstream in(c.s.dataPath() + "/" + c.w[1], std::ios::binary);
  // A file that does not exist answers null like a key that is not there, so a script can ask
  // before the game has saved anything.
  if (!in) return Json{{"value", nullptr}};
  std::stringstream ss;
  ss << in.rdbuf();
  const IniDoc doc = IniDoc::parse(ss.str());
  if (auto n = doc.number(section, c.w[2])) return Json{{"value", *n}};
  return Json{{"value", nullptr}};
}

Json sounds(Call& c) {
  Json list = Json::array();
  for (const auto& e : c.s.plat().audio.takeStarted()) list.push_back(Json{{"name", e.name}, {"priority", e.priority}});
  return Json{{"sounds", list}};
}

Json music(Call& c) {
  const auto& a = c.s.plat().audio;
  // Both branches are wrapped in Json because the two sides of ?: need a common type. The track is
  // null until music has played.
  return Json{{"track", a.everPlayedMusic() ? Json(a.track()) : Json(nullptr)},
              {"looping", a.musicLooping()},
              {"playing", a.musicActive()},
              {"paused", a.musicPausedFlag()}};
}

// Shared by the command table and the handler's own usage error, so the two texts stay the same.
constexpr const char* kServiceUsage =
    "service signin|network 0|1, service ad ready|notready|fail, service tilt -1|0|1, service log";

Json service(Call& c) {
  auto& p = c.s.plat();
  if (c.argc() == 1) {
    if (c.w[1] != "log") throw Failure{std::string("usage: ") + kServiceUsage};
    Json calls = Json::array();
    // The log is only read, so asking again lists the earlier calls once more.
    for (const auto& call : p.log) calls.push_back(callJson(call));
    return Json{{"calls", calls}};
  }
  const std::string& key = c.w[1];
  const std::string& v = c.w[2];
  if (key == "signin" || key == "network") {
    // Compared as text, so 1.0 or true is refused.
    if (v != "0" && v != "1") throw Failure{"service " + key + " takes 0 or 1, not " + v};
    if (key == "signin") p.games.signedIn_ = v == "1";
    else p.device.online_ = v == "1";
  } else if (key == "ad") {
    if (v == "ready") p.ads.setReady();
    else if (v == "notready") p.ads.setNotReady();
    else if (v == "fail") p.ads.failAll();
    else throw Failure{"service ad takes ready, notready or fail, not " + v};
  } else if (key == "tilt") {
    if (v != "-1" && v != "0" && v != "1") throw Failure{"service tilt takes -1, 0 or 1, not " + v};
    p.device.tilt_ = number(v, "tilt");
  } else {
    throw Failure{"unknown service setting " + key};
  }
  // Reached only after a setting was accepted. The line is recorded so that a replay meets the
  // same service state at the same point.
  c.changes = true;
  c.answers = false;
  return {};
}

Json shot(Call& c) {
  // Two separate refusals: the option was not given, or it was given but there is no function to
  // draw with.
  if (!c.renderRequested) throw Failure{"shot needs --render"};
  if (!c.shot) throw Failure{"rendering not available"};
  std::string error;
  if (!c.shot(c.w[1], error)) throw Failure{"cannot save " + c.w[1] + ": " + error};
  return Json{{"shot", c.w[1]}};
}

Json dump(Call& c) {
  World& world = c.world();
  Json ents = Json::array();
  for (Entity* e : world.everything()) ents.push_back(entityJson(*e));
  return Json{{"frame", c.s.frame()}, {"screen", world.screen()}, {"state", stateJson(world)}, {"entities", ents}};
}

// Declared ahead because the table below names both handlers, while help lists the table and
// expect looks commands up in it.
Json expect(Call& c);
Json help(Call& c);

// help prints the rows in this order. The counts leave out the command word: expect takes 3 for
// "screen OP NAME" and up to 5 for "file FILE KEY OP VALUE".
const Command kCommands[] = {
    {"step", "step [N]", 0, 1, step, "run N frames (default 1)"},
    {"touch", "touch X Y", 2, 2, touch, "hold the first touch point at (X, Y) from the next frame on"},
    {"release", "release", 0, 0, release, "release the first touch point in the next frame"},
    {"back", "back", 0, 0, back, "press the back key in the next frame"},
    {"tap", "tap X Y", 2, 2, tap, "touch X Y, step, release, step"},
    {"goto", "goto SCREEN", 1, 1, gotoScreen, "change to SCREEN now"},
    {"screen", "screen", 0, 0, screen, "the current screen"},
    {"spawn", "spawn KIND X Y [FIELD=VALUE ...]", 3, kAnyCount, spawn,
     "create an entity of KIND at (X, Y), then set its fields"},
    {"set", "set TARGET FIELD VALUE", 3, 3, set, "set FIELD of every entity TARGET names"},
    {"get", "get TARGET FIELD", 2, 2, get, "FIELD of every entity TARGET names"},
    {"remove", "remove TARGET", 1, 1, remove, "remove every entity TARGET names, as the game removes"},
    {"count", "count TARGET", 1, 1, count, "how many entities TARGET names"},
    {"list", "list [TARGET]", 0, 1, list, "the entities TARGET names (all when absent): id, kind, place"},
    {"state", "state FIELD [VALUE]", 1, kAnyCount, state, "read (or write) a game-state field"},
    {"file", "file FILE KEY", 2, 2, file, "the value stored on disk under KEY in FILE"},
    {"sounds", "sounds", 0, 0, sounds, "the sounds started since the last sounds"},
    {"music", "music", 0, 0, music, "the music channel"},
    {"service", kServiceUsage, 1, 2, service, "set a simulated service, or the log of service calls"},
    {"shot", "shot FILE", 1, 1, shot, "with --render: save the current frame as a PNG"},
    {"dump", "dump", 0, 0, dump, "the whole game state and every live entity"},
    {"expect", "expect TARGET FIELD OP VALUE", 3, 5, expect,
     "check a value (OP: == != < <= > >=); TARGET also state, count, file, screen or frame"},
    {"help", "help", 0, 0, help, "the commands"},
};

const Command* findCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

Json help(Call&) {
  Json list = Json::array();
  for (const Command& c : kCommands) list.push_back(Json{{"usage", c.usage}, {"help", c.help}});
  return Json{{"commands", list}};
}

// Runs a reading command on the words given, as if it were a line of its
// own, and gives its answer.
Json read(Call& c, std::vector<std::string> words) {
  // Neither the name nor the number of words is checked here, so callers must pass a command from
  // the table with arguments that fit it.
  const Command* cmd = findCommand(words[0]);
  // The inner Call has flags of its own, so the command being read cannot alter those of the
  // expect. The line is still the expect's; state looks at it only when a value of several words
  // is given.
  Call inner{c.s, c.shot, c.renderRequested, words, c.line, c.lineNo};
  return cmd->run(inner);
}

// What an expect's words before OP read, by the reading command that names
// it the same way: entity fields as `get` gives them (`each`: one value per
// entity), a game-state field as `state`, a count as `count`, a stored value
// as `file`.
struct Reading {
  Json found;
  bool each = false;
};

Reading expectedSource(Call& c, const std::vector<std::string>& what) {
  auto usage = [](const char* form) { return Failure{std::string("usage: expect ") + form}; };
  // There is at least one word here, since expect takes three arguments or more. The special words
  // are tested first and win over a kind of the same name.
  const std::string& first = what[0];
  if (first == "frame") {
    if (what.size() != 1) throw usage("frame OP N");
    return {Json(c.s.frame())};
  }
  if (first == "screen") {
    if (what.size() != 1) throw usage("screen OP NAME");
    return {read(c, {"screen"})["screen"]};
  }
  if (first == "state") {
    if (what.size() != 2) throw usage("state FIELD OP VALUE");
    return {read(c, {"state", what[1]})["value"]};
  }
  if (first == "count") {
    if (what.size() != 2) throw usage("count TARGET OP N");
    return {read(c, {"count", what[1]})["count"]};
  }
  if (first == "file") {
    if (what.size() != 3) throw usage("file FILE KEY OP VALUE");
    return {read(c, {"file", what[1], what[2]})["value"]};
  }
  if (what.size() != 2) throw usage("TARGET FIELD OP VALUE");
  // get makes its own checks, so an unknown kind or field is an error and not a failed
  // expectation.
  return {read(c, {"get", what[0], what[1]})["values"], true};
}

// A VALUE word: a number, null, true, false, a "JSON string" or a bare word.
Json expectedValue(const std::string& word) {
  // Numbers are tried first, so a text that looks like one must be quoted: 12 is a number, "12" a
  // string.
  if (auto n = parseNumber(word)) return Json(*n);
  if (word == "null") return Json(nullptr);
  if (word == "true" || word == "false") return Json(word == "true");
  if (word.front() == '"') {
    // Text that does not parse, such as "a"b, and a result that is no string both end in the
    // Failure below.
    try {
      Json j = Json::parse(word);
      if (j.is_string()) return j;
    } catch (const Json::exception&) {
    }
    throw Failure{"bad value " + word};
  }
  return Json(word);
}

// Whether `found OP want` holds. Numbers compare as numbers, anything else
// only for (in)equality; an order asked of a value that is no number fails.
bool holds(const Json& found, std::string_view op, const Json& want) {
  if (found.is_number() && want.is_number()) {
    // Both sides become doubles, so a whole frame number 60 equals a typed 60, which parseNumber
    // gives as a double.
    const double a = found.get<double>(), b = want.get<double>();
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
  }
  // Values of different types are unequal: null == 0 fails and null != 0 holds.
  if (op == "==") return found == want;
  if (op == "!=") return found != want;
  return false;
}

Json expect(Call& c) {
  const auto& w = c.w;
  // The operator is always the last word but one, so a VALUE with spaces must be quoted to stay
  // one word.
  const std::string& op = w[w.size() - 2];
  if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
    throw Failure{"unknown comparison " + op + " (==, !=, <, <=, >, >=)"};
  const Json want = expectedValue(w.back());
  // Ordering against a text is a mistake in the script and answered as an error. A found value
  // that is no number just fails the check.
  if (op != "==" && op != "!=" && !want.is_number()) throw Failure{op + " needs a number, not " + w.back()};
  // What lies between the command and the operator: "expect count KIND >= 2" leaves "count KIND".
  const std::vector<std::string> what(w.begin() + 1, w.end() - 2);
  const Reading r = expectedSource(c, what);
  bool pass;
  if (r.each) {
    // Every entity the target names must hold it, and there must be one.
    pass = !r.found.empty();
    // With the values 3 and 5, "> 4" fails because of the 3. Likewise != passes only if no entity
    // has the value.
    for (const Json& v : r.found) pass = pass && holds(v, op, want);
  } else {
    pass = holds(r.found, op, want);
  }
  std::string text;
  for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
  // A failed check is still a normal answer; run sees pass false and counts it as missed, not as
  // an error.
  return Json{{"expect", text}, {"found", r.found}, {"pass", pass}, {"line", c.lineNo}};
}

}  // namespace

// `record` may be null, and then no command is recorded. `shot` may be empty, and then the shot
// command answers with an error.
ScriptRunner::ScriptRunner(Session& s, ReplayWriter* record, ShotFn shot, bool renderRequested)
    : s_(s), record_(record), shot_(std::move(shot)), renderRequested_(renderRequested) {}

// Splits at blanks outside quotes. Quotes and backslashes stay in the word because the value
// parsers expect a quoted JSON string. A quote may open inside a word, so label="a b" is one word,
// as spawn needs.
std::optional<std::vector<std::string>> ScriptRunner::words(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool inWord = false, quoted = false, escaped = false;
  for (char c : line) {
    if (quoted) {
      cur += c;
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) out.push_back(std::move(cur));
      // A moved-from string has no specified content, so it is cleared before the next word
      // starts.
      cur.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    cur += c;
    if (c == '"') quoted = true;
  }
  if (quoted) return std::nullopt;
  if (inWord) out.push_back(std::move(cur));
  return out;
}

std::optional<std::string> ScriptRunner::run(const std::string& line, int lineNo) {
  auto w = words(line);
  // Blank lines and comments give no answer. Words are never empty, so the first character can be
  // read once the list is known to have an entry.
  if (w && (w->empty() || (*w)[0][0] == '#')) return std::nullopt;
  Json answer;
  bool answers = true, changes = false;
  try {
    if (!w) throw Failure{"a quote is not closed"};
    const Command* cmd = findCommand((*w)[0]);
    if (!cmd) throw Failure{"unknown command " + (*w)[0]};
    const std::size_t argc = w->size() - 1;
    if (argc < cmd->minArgs || argc > cmd->maxArgs) throw Failure{std::string("usage: ") + cmd->usage};
    Call call{s_, shot_, renderRequested_, *w, line, lineNo};
    try {
      answer = cmd->run(call);
    } catch (...) {
      // Copied here because the assignment after the inner try is skipped when the handler throws.
      changes = call.changes;  // what the command changed before the game threw is recorded
      throw;
    }
    answers = call.answers;
    changes = call.changes;
  } catch (const Failure& f) {
    answer = Json{{"error", "line " + std::to_string(lineNo) + ": " + f.what}};
    answers = true;
    changes = false;
  } catch (const std::exception& e) {
    // The game itself threw (in a frame or a handler the command ran).
    answer = Json{
        {"error", "line " + std::to_string(lineNo) + ": frame " + std::to_string(s_.frame()) + " threw: " + e.what()}};
    answers = true;
  }
  if (changes && record_) {
    // The blanks at both ends are cut so that the record starts with the command itself. The line
    // holds at least one word here, so the search finds a character.
    const std::string cmd = trimmedEnd(line);
    record_->command(cmd.substr(cmd.find_first_not_of(" \t")));
  }
  // A command that prints nothing leaves a null answer, for which contains is false, so neither
  // count moves.
  if (answer.contains("error")) ++errors_;
  if (answer.contains("pass") && !answer["pass"].get<bool>()) ++missed_;
  // Tested after the recording and counting above, which silent commands need too.
  if (!answers) return std::nullopt;
  return jsonLine(answer);
}

}  // namespace mv::sim
