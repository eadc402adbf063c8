/*
 * Keeps the kinds by name and index, and reads and writes entity fields by name. A field is looked
 * up in the kind's own table first and then in one shared built-in table, while an indexed timer
 * goes straight to the built-in one. Registering stores family and contact names as text only.
 * resolve() turns them into pointers and indexes, so it has to run after the last registration;
 * each new record clears resolved_ again.
 */
#include "engine/kinds.hpp"

#include <stdexcept>

#include "engine/world.hpp"

namespace mv {

namespace {
EntityFields makeBuiltins() {
  EntityFields t;
  FieldsOf<Entity, Entity> f(t);
  f.num(MV_MEMBER(Entity, x))
      .num(MV_MEMBER(Entity, y))
      .num(MV_MEMBER(Entity, xscale))
      .num(MV_MEMBER(Entity, yscale))
      .num(MV_MEMBER(Entity, angle))
      .num(MV_MEMBER(Entity, alpha))
      .num(MV_MEMBER(Entity, depth))
      .num(MV_MEMBER(Entity, frame))
      .num(MV_MEMBER(Entity, frame_speed))
      .num(MV_MEMBER(Entity, speed))
      .num(MV_MEMBER(Entity, direction))
      .num(MV_MEMBER(Entity, gravity))
      .flag(MV_MEMBER(Entity, visible));
  // The table hands over an index counted from 1, so both functions take 1 off to reach the
  // entity's zero-based timer.
  t.add({"timer", FieldType::Integer, kTimers,
         [](const Entity& e, int i) -> Value { return static_cast<double>(e.timerLeft(i - 1)); },
         [](Entity& e, int i, const Value& v) {
           if (auto n = asInteger(v)) e.setTimer(i - 1, *n);
         }});
  return t;
}

// "timer[0]".."timer[6]" are zero-based like the handlers they name, while
// game arrays count from 1; shift the index before the table sees it.
std::string timerName(std::string_view name, bool& isTimer) {
  // "timer[3]" becomes "timer[4]" here, and the built-in getter then asks for timerLeft(3). A bare
  // "timer" or any other name passes through unchanged with isTimer false.
  isTimer = false;
  auto fn = parseFieldName(name);
  if (!fn || fn->base != "timer" || !fn->indexed) return std::string(name);
  isTimer = true;
  return "timer[" + std::to_string(fn->index + 1) + "]";
}
}  // namespace

const EntityFields& builtinFields() {
  static const EntityFields t = makeBuiltins();
  return t;
}

bool readField(const Entity& e, std::string_view name, Value& out) {
  bool isTimer;
  const std::string n = timerName(name, isTimer);
  // A kind's own field hides a built-in one of the same name, but no kind can take over an indexed
  // timer.
  if (!isTimer && e.kind().fields.read(e, name, out)) return true;
  return builtinFields().read(e, n, out);
}

Value fieldValue(const Entity& e, std::string_view name) {
  Value v;
  if (!readField(e, name, v)) throw std::logic_error("kind " + e.kind().name + " has no field " + std::string(name));
  return v;
}

double numberField(const Entity& e, std::string_view name) {
  return numberOf(fieldValue(e, name), "field " + std::string(name) + " of kind " + e.kind().name);
}

bool tryWriteField(Entity& e, std::string_view name, const Value& v) {
  bool isTimer;
  const std::string n = timerName(name, isTimer);
  if (!isTimer && e.kind().fields.write(e, name, v)) return true;
  return builtinFields().write(e, n, v);
}

void writeField(Entity& e, std::string_view name, const Value& v) {
  if (!tryWriteField(e, name, v))
    throw std::logic_error("kind " + e.kind().name + " has no field " + std::string(name) + " taking " + describe(v));
}

bool hasField(const KindInfo& k, std::string_view name) {
  bool isTimer;
  const std::string n = timerName(name, isTimer);
  return (!isTimer && k.fields.has(name)) || builtinFields().has(n);
}

KindInfo& KindRegistry::addInfo(std::string name, KindOptions opt, KindMaker make) {
  if (auto it = byName_.find(name); it != byName_.end()) {
    KindInfo& old = *kinds_[it->second];
    if (!old.standIn) throw std::logic_error("kind registered twice: " + name);
    // The built kind takes the stand-in's place (and its index).
    old = KindInfo{};
    old.name = std::move(name);
    // The reset put index back to -1. The record is refilled in place, so its address and its
    // entry in byName_ stay good for whoever already holds them.
    old.index = it->second;
    old.familyName = opt.family ? opt.family : "";
    old.persistent = opt.persistent;
    old.make = make;
    resolved_ = false;
    return old;
  }
  auto k = std::make_unique<KindInfo>();
  k->name = name;
  k->index = static_cast<int>(kinds_.size());
  k->familyName = opt.family ? opt.family : "";
  k->persistent = opt.persistent;
  k->make = make;
  // The name is moved only now, after its copy into the record, and the index is read before the
  // next line gives k away.
  byName_.emplace(std::move(name), k->index);
  kinds_.push_back(std::move(k));
  resolved_ = false;
  return *kinds_.back();
}

KindInfo& KindRegistry::define(std::string name, const KindDef& d, KindOptions opt) {
  // A kept kind returns before fill runs, so its fields and contacts are not added a second time.
  if (const KindInfo* kept = keptFirst(name)) return const_cast<KindInfo&>(*kept);
  KindInfo& k = addInfo(std::move(name), opt, d.make);
  if (d.fill) d.fill(k);
  return k;
}

KindInfo& KindRegistry::family(std::string name, const char* parent) {
  if (const KindInfo* kept = keptFirst(name)) return const_cast<KindInfo&>(*kept);
  return addInfo(std::move(name), KindOptions{parent, false}, {});
}

KindInfo& KindRegistry::standIn(std::string name, const char* familyName) {
  if (keepFirst_) {
    if (const KindInfo* k = find(name)) return const_cast<KindInfo&>(*k);
  }
  KindInfo& k = addInfo(std::move(name), KindOptions{familyName, false}, {});
  k.standIn = true;
  return k;
}

const KindInfo& KindRegistry::get(std::string_view name) const {
  const KindInfo* k = find(name);
  if (!k) throw std::logic_error("unknown kind: " + std::string(name));
  return *k;
}

const KindInfo* KindRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : kinds_[it->second].get();
}

void KindRegistry::resolve() {
  // Every family pointer is set before the second loop, which climbs through the parents' pointers
  // and would otherwise stop early at a parent not yet linked.
  for (auto& k : kinds_) {
    k->family = nullptr;
    if (!k->familyName.empty()) {
      const KindInfo* f = find(k->familyName);
      if (!f) throw std::logic_error("kind " + k->name + " names unknown family " + k->familyName);
      k->family = f;
    }
  }
  for (auto& k : kinds_) {
    k->lineage.clear();
    int guard = 0;
    // A kind with index 5 in family 2, itself in family 0, gets the lineage 5, 2, 0.
    for (const KindInfo* p = k.get(); p; p = p->family) {
      // A family that leads back to itself would climb forever; the 33rd step throws, so a real
      // chain may hold at most 32 kinds.
      if (++guard > 32) throw std::logic_error("family loop at " + k->name);
      k->lineage.push_back(p->index);
    }
    for (auto& c : k->contacts) {
      const KindInfo* t = find(c.target);
      if (!t) throw std::logic_error("kind " + k->name + " has contact with unknown kind " + c.target);
      c.targetIndex = t->index;
    }
  }
  resolved_ = true;
}

}  // namespace mv
