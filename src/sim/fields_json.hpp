#pragma once
// Reaching entity and game-state fields by name, and showing them as JSON:
// numbers as numbers, texts as strings, handles as the id of a live entity
// or null.
#include <optional>
#include <string>
#include <string_view>

#include "engine/world.hpp"
#include "sim/json_line.hpp"

namespace mv::sim {

// The description of `name` ("x", "timer[3]", "life") on entities of kind
// `k`, or null when such entities have no such field.
const FieldDesc<Entity>* entityField(const KindInfo& k, std::string_view name);
// True when some entity of the kind, or of any kind in the family, has it.
bool kindHasField(const KindRegistry& kinds, const KindInfo& k, std::string_view name);
// The description of a game-state field, or null.
const FieldDesc<StateRecord>* stateField(const StateRecord& s, std::string_view name);

// Turns a script word into a value for a field of `type`: numbers for
// number fields, the word (or a "quoted" JSON string) for texts, an id,
// #id or null for handles. Nothing when the word does not fit.
std::optional<Value> parseValue(FieldType type, std::string_view word);

Json valueJson(const World& w, FieldType type, const Value& v);
// One field of an entity; null when it has none.
Json entityFieldJson(const Entity& e, std::string_view name);
Json stateFieldJson(const World& w, std::string_view name);

// Every field (built-in, then declared; arrays as JSON arrays).
Json entityJson(const Entity& e);
Json stateJson(const World& w);

}  // namespace mv::sim
