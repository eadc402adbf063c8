/*
 * Turns field names and script words into field descriptions, values and JSON. A name is parsed
 * and resolved to a description first, and the type in it then decides how a value is shown. The
 * single-field functions and the whole-object ones both end in valueJson, so a handle to a dead
 * entity reads as null either way.
 */
#include "sim/fields_json.hpp"

#include "platform/common/ini.hpp"

namespace mv::sim {

const FieldDesc<Entity>* entityField(const KindInfo& k, std::string_view name) {
  auto fn = parseFieldName(name);
  if (!fn) return nullptr;
  // "timer[n]" always names the built-in timers (numbered from 0), as
  // readField and writeField treat it.
  if (fn->base == "timer" && fn->indexed)
    return fn->index >= 0 && fn->index < kTimers ? builtinFields().find("timer") : nullptr;
  // `has` takes the whole name, index included, while `find` takes the bare base. The kind's own
  // fields come first, so they hide a built-in of the same name.
  if (k.fields.has(name)) return k.fields.find(fn->base);
  if (builtinFields().has(name)) return builtinFields().find(fn->base);
  return nullptr;
}

bool kindHasField(const KindRegistry& kinds, const KindInfo& k, std::string_view name) {
  if (entityField(k, name)) return true;
  for (int i = 0; i < kinds.size(); ++i) {
    const KindInfo& m = kinds.at(i);
    // The kind itself was tried above; this looks for a descendant that declares the field.
    if (m.index != k.index && m.isA(k.index) && entityField(m, name)) return true;
  }
  return false;
}

const FieldDesc<StateRecord>* stateField(const StateRecord& s, std::string_view name) {
  auto fn = parseFieldName(name);
  if (!fn || !s.fields().has(name)) return nullptr;
  return s.fields().find(fn->base);
}

std::optional<Value> parseValue(FieldType type, std::string_view word) {
  if (type == FieldType::Text) {
    if (!word.empty() && word.front() == '"') {
      // Going through the JSON parser resolves escapes and rejects an unclosed quote or text after
      // the closing one.
      try {
        Json j = Json::parse(word);
        if (j.is_string()) return Value(j.get<std::string>());
      } catch (const Json::exception&) {
      }
      return std::nullopt;
    }
    return Value(std::string(word));
  }
  if (type == FieldType::Ref) {
    if (word == "null") return Value();
    if (!word.empty() && word.front() == '#') word.remove_prefix(1);
    auto n = parseNumber(word);
    // The round trip through EntityId refuses fractions: 2.5 becomes 2 and no longer matches.
    // "#12" and "12" both give 12.
    if (!n || *n < 0 || *n != static_cast<double>(static_cast<EntityId>(*n))) return std::nullopt;
    return Value(*n);
  }
  auto n = parseNumber(word);
  if (!n) return std::nullopt;
  return Value(*n);
}

Json valueJson(const World& w, FieldType type, const Value& v) {
  if (auto s = std::get_if<std::string>(&v)) return Json(*s);
  auto n = asNumber(v);
  if (!n) return Json(nullptr);
  // A handle shows the entity it names only while that entity lives.
  if (type == FieldType::Ref && !w.get(Handle{static_cast<EntityId>(*n)})) return Json(nullptr);
  return Json(*n);
}

Json entityFieldJson(const Entity& e, std::string_view name) {
  const FieldDesc<Entity>* d = entityField(e.kind(), name);
  Value v;
  if (!d || !readField(e, name, v)) return Json(nullptr);
  return valueJson(e.world(), d->type, v);
}

Json stateFieldJson(const World& w, std::string_view name) {
  const FieldDesc<StateRecord>* d = stateField(w.state(), name);
  Value v;
  if (!d || !w.state().fields().read(w.state(), name, v)) return Json(nullptr);
  return valueJson(w, d->type, v);
}

namespace {
// Arrays list their entries in order: timer[0]..timer[6], wepammo[1]..[N].
template <class Obj>
void addFields(Json& out, const World& w, const FieldTable<Obj>& table, const Obj& o) {
  for (const auto& d : table.all()) {
    // Size 0 marks a plain field, read at index 0. Array entries are read from 1, so a three-entry
    // array reads 1, 2, 3 into JSON positions 0, 1, 2.
    if (d.size == 0) {
      out[d.name] = valueJson(w, d.type, d.get(o, 0));
      continue;
    }
    Json arr = Json::array();
    for (int i = 1; i <= d.size; ++i) arr.push_back(valueJson(w, d.type, d.get(o, i)));
    out[d.name] = std::move(arr);
  }
}
}  // namespace

Json entityJson(const Entity& e) {
  Json j;
  j["id"] = e.id();
  j["kind"] = e.kind().name;
  addFields(j, e.world(), builtinFields(), e);
  // A declared field named like a built-in overwrites its value in place, in line with the
  // preference in entityField.
  addFields(j, e.world(), e.kind().fields, e);
  return j;
}

Json stateJson(const World& w) {
  // Without this a state with no fields would print as null instead of {}.
  Json j = Json::object();
  addFields(j, w, w.state().fields(), w.state());
  return j;
}

}  // namespace mv::sim
