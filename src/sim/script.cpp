#include "sim/script.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/common/ini.hpp"
#include "sim/fields_json.hpp"
#include "sim/replay.hpp"

namespace mv::sim {

namespace {

// The section each storage file keeps its keys in.
const char* sectionOf(const std::string& file) {
  if (file == "init.ini") return "Main";
  if (file == "Guns.ini") return "Guns";
  if (file == "goals.ini") return "Goals";
  return nullptr;
}

std::string opOf(const ServiceCall& c) { return c.op; }

Json callJson(const ServiceCall& c) {
  Json j;
  j["op"] = opOf(c);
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

}  // namespace

ScriptRunner::ScriptRunner(Session& s, ReplayWriter* record, ShotFn shot, bool renderRequested)
    : s_(s), record_(record), shot_(std::move(shot)), renderRequested_(renderRequested) {}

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
  if (w && (w->empty() || (*w)[0][0] == '#')) return std::nullopt;
  Json answer;
  bool answers = true, changes = false;
  try {
    if (!w) throw Failure{"a quote is not closed"};
    answer = exec(*w, line, answers, changes);
  } catch (const Failure& f) {
    answer = Json{{"error", "line " + std::to_string(lineNo) + ": " + f.what}};
    answers = true;
    changes = false;
  } catch (const std::exception& e) {
    // The game itself threw (in a frame or a handler the command ran).
    answer = Json{{"error", "line " + std::to_string(lineNo) + ": frame " + std::to_string(s_.frame()) +
                                " threw: " + e.what()}};
    answers = true;
  }
  if (changes && record_) {
    std::string cmd = line;
    while (!cmd.empty() && (cmd.back() == '\r' || cmd.back() == ' ' || cmd.back() == '\t')) cmd.pop_back();
    record_->command(cmd.substr(cmd.find_first_not_of(" \t")));
  }
  if (answer.contains("error")) ++errors_;
  if (!answers) return std::nullopt;
  return jsonLine(answer);
}

double ScriptRunner::number(const std::string& word, const char* what) {
  auto n = parseNumber(word);
  if (!n) throw Failure{std::string(what) + " is not a number: " + word};
  return *n;
}

// No frame runs once the game has ended the process, as on a device.
void ScriptRunner::stepFrames(std::int64_t n) {
  for (std::int64_t i = 0; i < n && !s_.plat().system.quitRequested; ++i) s_.step();
}

std::vector<Entity*> ScriptRunner::target(const std::string& word, const KindInfo** kind) {
  *kind = nullptr;
  World& w = s_.world();
  if (word.size() > 1 && word[0] == '#') {
    auto n = parseNumber(word.substr(1));
    if (!n || *n < 1 || *n != std::floor(*n) || *n > 4294967295.0) throw Failure{"bad entity id " + word};
    Entity* e = w.get(Handle{static_cast<EntityId>(*n)});
    if (!e) return {};
    return {e};
  }
  const KindInfo* k = w.kinds().find(word);
  if (!k) throw Failure{"unknown kind " + word};
  *kind = k;
  return w.all(word);
}

void ScriptRunner::requireField(const std::string& targetWord, const KindInfo* kind, const Entity* byId,
                                const std::string& field) {
  const KindInfo* k = kind ? kind : (byId ? &byId->kind() : nullptr);
  if (!k) return;  // a removed #id: nothing to check against, nothing to change
  if (!kindHasField(s_.world().kinds(), *k, field))
    throw Failure{"unknown field " + field + " of " + (kind ? kind->name : targetWord + " (" + k->name + ")")};
}

Json ScriptRunner::exec(const std::vector<std::string>& w, const std::string& line, bool& answers,
                        bool& changes) {
  const std::string& cmd = w[0];
  const std::size_t argc = w.size() - 1;
  auto need = [&](std::size_t lo, std::size_t hi, const char* usage) {
    if (argc < lo || argc > hi) throw Failure{std::string("usage: ") + usage};
  };
  World& world = s_.world();

  if (cmd == "step") {
    need(0, 1, "step [N]");
    std::int64_t n = 1;
    if (argc == 1) {
      const double d = number(w[1], "frame count");
      if (d < 0 || d != std::floor(d) || d > 1e9) throw Failure{"frame count must be a whole number >= 0: " + w[1]};
      n = static_cast<std::int64_t>(d);
    }
    stepFrames(n);
    return Json{{"frame", s_.frame()}};
  }
  if (cmd == "touch" || cmd == "tap") {
    need(2, 2, cmd == "tap" ? "tap X Y" : "touch X Y");
    const double x = number(w[1], "X"), y = number(w[2], "Y");
    s_.touch(x, y);
    if (cmd == "touch") {
      answers = false;
      return {};
    }
    s_.step();
    s_.release();
    s_.step();
    return Json{{"frame", s_.frame()}};
  }
  if (cmd == "release") {
    need(0, 0, "release");
    s_.release();
    answers = false;
    return {};
  }
  if (cmd == "back") {
    need(0, 0, "back");
    s_.back();
    answers = false;
    return {};
  }
  if (cmd == "goto") {
    need(1, 1, "goto SCREEN");
    if (!world.screens().find(w[1])) throw Failure{"unknown screen " + w[1]};
    changes = true;
    world.start(w[1]);
    return Json{{"screen", world.screen()}};
  }
  if (cmd == "screen") {
    need(0, 0, "screen");
    return Json{{"screen", world.screen()}};
  }
  if (cmd == "spawn") {
    if (argc < 3) throw Failure{"usage: spawn KIND X Y [FIELD=VALUE ...]"};
    const KindInfo* k = world.kinds().find(w[1]);
    if (!k) throw Failure{"unknown kind " + w[1]};
    if (!k->make) throw Failure{w[1] + " is a family: spawn one of its kinds"};
    const double x = number(w[2], "X"), y = number(w[3], "Y");
    // Every assignment is checked before the entity exists, so a bad one
    // leaves the game untouched.
    std::vector<std::pair<std::string, Value>> sets;
    for (std::size_t i = 4; i < w.size(); ++i) {
      const auto eq = w[i].find('=');
      if (eq == std::string::npos || eq == 0) throw Failure{"expected FIELD=VALUE, got " + w[i]};
      const std::string field = w[i].substr(0, eq);
      const FieldDesc<Entity>* d = entityField(*k, field);
      if (!d) throw Failure{"unknown field " + field + " of " + k->name};
      auto v = parseValue(d->type, w[i].substr(eq + 1));
      if (!v) throw Failure{"bad value for " + field + ": " + w[i].substr(eq + 1)};
      sets.emplace_back(field, std::move(*v));
    }
    changes = true;
    if (k->standIn) throw Failure{"kind " + k->name + " is a stand-in and makes nothing"};
    Entity* e = world.create(k->name, x, y);
    for (const auto& [field, v] : sets)
      if (e->alive() && !tryWriteField(*e, field, v)) throw Failure{"cannot set " + field + " of " + k->name};
    return Json{{"id", e->id()}};
  }
  if (cmd == "set") {
    need(3, 3, "set TARGET FIELD VALUE");
    const KindInfo* k;
    auto ents = target(w[1], &k);
    requireField(w[1], k, ents.empty() ? nullptr : ents[0], w[2]);
    int n = 0;
    for (Entity* e : ents) {
      if (!e->alive()) continue;
      const FieldDesc<Entity>* d = entityField(e->kind(), w[2]);
      if (!d) continue;  // a family member without that field
      auto v = parseValue(d->type, w[3]);
      if (!v) throw Failure{"bad value for " + w[2] + ": " + w[3]};
      if (tryWriteField(*e, w[2], *v)) ++n;
    }
    changes = n > 0;
    return Json{{"set", n}};
  }
  if (cmd == "get") {
    need(2, 2, "get TARGET FIELD");
    const KindInfo* k;
    auto ents = target(w[1], &k);
    requireField(w[1], k, ents.empty() ? nullptr : ents[0], w[2]);
    Json values = Json::array();
    for (Entity* e : ents) values.push_back(entityFieldJson(*e, w[2]));
    return Json{{"values", values}};
  }
  if (cmd == "remove") {
    need(1, 1, "remove TARGET");
    const KindInfo* k;
    auto ents = target(w[1], &k);
    int n = 0;
    for (Entity* e : ents) {
      if (!e->alive()) continue;  // an earlier removal handler took it
      world.remove(*e);
      ++n;
    }
    changes = n > 0;
    return Json{{"removed", n}};
  }
  if (cmd == "count") {
    need(1, 1, "count TARGET");
    const KindInfo* k;
    auto ents = target(w[1], &k);
    return Json{{"count", ents.size()}};
  }
  if (cmd == "list") {
    need(0, 1, "list [TARGET]");
    std::vector<Entity*> ents;
    if (argc == 1) {
      const KindInfo* k;
      ents = target(w[1], &k);
    } else {
      ents = world.everything();
    }
    Json list = Json::array();
    for (Entity* e : ents)
      list.push_back(Json{{"id", e->id()}, {"kind", e->kind().name}, {"x", e->x}, {"y", e->y}, {"depth", e->depth}});
    return Json{{"entities", list}};
  }
  if (cmd == "state") {
    if (argc < 1) throw Failure{"usage: state FIELD [VALUE]"};
    const FieldDesc<StateRecord>* d = stateField(world.state(), w[1]);
    if (!d) throw Failure{"unknown state field " + w[1]};
    if (argc >= 2) {
      // A text value may hold spaces: the rest of the line is the value.
      std::string rest;
      if (argc == 2) {
        rest = w[2];
      } else if (d->type == FieldType::Text) {
        const auto at = line.find(w[2], line.find(w[1]) + w[1].size());
        rest = line.substr(at);
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
      } else {
        throw Failure{"usage: state FIELD [VALUE]"};
      }
      auto v = parseValue(d->type, rest);
      if (!v || !world.state().fields().write(world.state(), w[1], *v))
        throw Failure{"bad value for " + w[1] + ": " + rest};
      changes = true;
    }
    return Json{{"value", stateFieldJson(world, w[1])}};
  }
  if (cmd == "file") {
    need(2, 2, "file FILE KEY");
    const char* section = sectionOf(w[1]);
    if (!section) throw Failure{"unknown file " + w[1] + " (init.ini, Guns.ini or goals.ini)"};
    s_.plat().storage.flush();  // what the game has saved so far, on disk
    std::ifstream in(s_.dataPath() + "/" + w[1], std::ios::binary);
    if (!in) return Json{{"value", nullptr}};
    std::stringstream ss;
    ss << in.rdbuf();
    const IniDoc doc = IniDoc::parse(ss.str());
    if (auto n = doc.number(section, w[2])) return Json{{"value", *n}};
    return Json{{"value", nullptr}};
  }
  if (cmd == "sounds") {
    need(0, 0, "sounds");
    Json list = Json::array();
    for (const auto& e : s_.plat().audio.takeStarted()) list.push_back(Json{{"name", e.name}, {"priority", e.priority}});
    return Json{{"sounds", list}};
  }
  if (cmd == "music") {
    need(0, 0, "music");
    const auto& a = s_.plat().audio;
    return Json{{"track", a.everPlayedMusic() ? Json(a.track()) : Json(nullptr)},
                {"looping", a.musicLooping()},
                {"playing", a.musicActive()},
                {"paused", a.musicPausedFlag()}};
  }
  if (cmd == "service") {
    if (argc == 1 && w[1] == "log") {
      Json calls = Json::array();
      for (const auto& c : s_.plat().log) calls.push_back(callJson(c));
      return Json{{"calls", calls}};
    }
    need(2, 2, "service signin|network 0|1, service ad ready|notready|fail, service tilt -1|0|1, service log");
    auto& p = s_.plat();
    const std::string& key = w[1];
    const std::string& v = w[2];
    if (key == "signin" || key == "network") {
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
    changes = true;
    answers = false;
    return {};
  }
  if (cmd == "shot") {
    need(1, 1, "shot FILE");
    if (!renderRequested_) throw Failure{"shot needs --render"};
    if (!shot_) throw Failure{"rendering not available"};
    std::string error;
    if (!shot_(w[1], error)) throw Failure{"cannot save " + w[1] + ": " + error};
    return Json{{"shot", w[1]}};
  }
  if (cmd == "dump") {
    need(0, 0, "dump");
    Json ents = Json::array();
    for (Entity* e : world.everything()) ents.push_back(entityJson(*e));
    return Json{{"frame", s_.frame()}, {"screen", world.screen()}, {"state", stateJson(world)}, {"entities", ents}};
  }
  throw Failure{"unknown command " + cmd};
}

}  // namespace mv::sim
