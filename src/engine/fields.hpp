#pragma once
// Field tables: every kind (and the game state) declares its typed members
// once, by name, so the driver, the replays and "set a field on every entity
// of a kind" can reach them without a string-keyed map in the game.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/small_fn.hpp"

namespace mv {

using EntityId = std::uint32_t;

// A reference to another entity. Handles are plain ids: a handle to a removed
// entity stays harmless because every lookup goes through the world.
struct Handle {
  EntityId id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Handle&) const = default;
};

enum class FieldType { Number, Integer, Text, Ref };

// A field's value as seen from outside: null (an empty handle), a number, or
// a text. Handles travel as their id.
using Value = std::variant<std::monostate, double, std::string>;

std::optional<double> asNumber(const Value& v);
// A number for an integer field: beyond int's range it is held at the nearest
// end, not value-cast (undefined past the range); NaN is 0.
std::optional<int> asInteger(const Value& v);
// The number a field the code reads holds; throws std::logic_error naming
// `what` for a text (an empty handle reads as its id, 0).
double numberOf(const Value& v, std::string_view what);
std::string describe(const Value& v);

// A field name with an optional index: "wepammo[3]" -> ("wepammo", 3).
struct FieldName {
  std::string base;
  int index = 0;  // 0 when not indexed; arrays are indexed from 1
  bool indexed = false;
};
std::optional<FieldName> parseFieldName(std::string_view name);

template <class Obj>
struct FieldDesc {
  std::string name;
  FieldType type;
  int size = 0;  // 0: scalar; else an array indexed 1..size
  SmallFn<Value(const Obj&, int)> get;
  SmallFn<void(Obj&, int, const Value&)> set;
};

template <class Obj>
class FieldTable {
 public:
  void add(FieldDesc<Obj> d) { fields_.push_back(std::move(d)); }
  // The same, built here: one copy of this code for every kind's builder.
  void add(const char* name, FieldType type, int size, SmallFn<Value(const Obj&, int)> get,
           SmallFn<void(Obj&, int, const Value&)> set) {
    fields_.push_back({name, type, size, get, set});
  }
  const FieldDesc<Obj>* find(std::string_view base) const {
    for (const auto& f : fields_)
      if (f.name == base) return &f;
    return nullptr;
  }
  const std::vector<FieldDesc<Obj>>& all() const { return fields_; }

  // Read or write "name" or "name[i]". Return false for an unknown name, a
  // bad index, or a value of the wrong type.
  bool read(const Obj& o, std::string_view name, Value& out) const {
    const FieldDesc<Obj>* d;
    int idx;
    if (!locate(name, d, idx)) return false;
    out = d->get(o, idx);
    return true;
  }
  [[nodiscard]] bool write(Obj& o, std::string_view name, const Value& v) const {
    const FieldDesc<Obj>* d;
    int idx;
    if (!locate(name, d, idx)) return false;
    if ((d->type == FieldType::Text) != std::holds_alternative<std::string>(v) &&
        !(d->type == FieldType::Ref && std::holds_alternative<std::monostate>(v)))
      return false;
    d->set(o, idx, v);
    return true;
  }
  // Reads a field the code names: where read() answers false, throws
  // std::logic_error saying which field `owner` lacks, so a missing field
  // fails in the first test that reaches it instead of reading as nothing.
  Value get(const Obj& o, std::string_view name, std::string_view owner) const {
    Value v;
    if (!read(o, name, v)) throw std::logic_error(std::string(owner) + " has no field " + std::string(name));
    return v;
  }
  double number(const Obj& o, std::string_view name, std::string_view owner) const {
    return numberOf(get(o, name, owner), std::string(owner) + "'s field " + std::string(name));
  }
  bool has(std::string_view name) const {
    const FieldDesc<Obj>* d;
    int idx;
    return locate(name, d, idx);
  }

 private:
  bool locate(std::string_view name, const FieldDesc<Obj>*& d, int& idx) const {
    auto fn = parseFieldName(name);
    if (!fn) return false;
    d = find(fn->base);
    if (!d) return false;
    if (d->size == 0) {
      if (fn->indexed) return false;
      idx = 0;
      return true;
    }
    if (!fn->indexed || fn->index < 1 || fn->index > d->size) return false;
    idx = fn->index;
    return true;
  }
  std::vector<FieldDesc<Obj>> fields_;
};

// A member and its field name, written once so the two cannot differ:
//   f.num(MV_MEMBER(Mine, life)).integer(MV_MEMBER(Mine, grow));
// Only a member whose name is not a usable word (a keyword, a name a base
// class takes) is named by hand, next to the member.
#define MV_MEMBER(Type, member) #member, &Type::member

// Builder used inside a kind's `describe`: f.num(MV_MEMBER(ZombieHead, life)).
// Members of base classes work too (a `double Base::*` converts).
template <class T, class Obj>
class FieldsOf {
 public:
  explicit FieldsOf(FieldTable<Obj>& t) : t_(t) {}

  FieldsOf& num(const char* name, double T::*m) {
    t_.add(
        name, FieldType::Number, 0, [m](const Obj& o, int) -> Value { return self(o).*m; },
        [m](Obj& o, int, const Value& v) {
          if (auto n = asNumber(v)) self(o).*m = *n;
        });
    return *this;
  }
  FieldsOf& integer(const char* name, int T::*m) {
    t_.add(
        name, FieldType::Integer, 0, [m](const Obj& o, int) -> Value { return static_cast<double>(self(o).*m); },
        [m](Obj& o, int, const Value& v) {
          if (auto n = asInteger(v)) self(o).*m = *n;
        });
    return *this;
  }
  FieldsOf& flag(const char* name, bool T::*m) {
    t_.add(
        name, FieldType::Integer, 0, [m](const Obj& o, int) -> Value { return (self(o).*m) ? 1.0 : 0.0; },
        [m](Obj& o, int, const Value& v) {
          if (auto n = asNumber(v)) self(o).*m = *n != 0;
        });
    return *this;
  }
  FieldsOf& text(const char* name, std::string T::*m) {
    t_.add(
        name, FieldType::Text, 0, [m](const Obj& o, int) -> Value { return self(o).*m; },
        [m](Obj& o, int, const Value& v) {
          if (auto s = std::get_if<std::string>(&v)) self(o).*m = *s;
        });
    return *this;
  }
  FieldsOf& ref(const char* name, Handle T::*m) {
    t_.add(
        name, FieldType::Ref, 0,
        [m](const Obj& o, int) -> Value {
          const Handle h = self(o).*m;
          return h.id ? Value(static_cast<double>(h.id)) : Value();
        },
        [m](Obj& o, int, const Value& v) {
          auto n = asNumber(v);
          self(o).*m = Handle{n ? static_cast<EntityId>(*n) : 0};
        });
    return *this;
  }
  // One entry of an int array member as a field of its own name, for
  // members kept by a table's rows (each row names its field).
  template <class B, std::size_t N>
  FieldsOf& integerAt(const char* name, std::array<int, N> B::*member, std::size_t i) {
    std::array<int, N> T::*m = member;
    t_.add(
        name, FieldType::Integer, 0,
        [m, i](const Obj& o, int) -> Value { return static_cast<double>((self(o).*m)[i]); },
        [m, i](Obj& o, int, const Value& v) {
          if (auto n = asInteger(v)) (self(o).*m)[i] = *n;
        });
    return *this;
  }
  template <class B, std::size_t N>
  FieldsOf& nums(const char* name, std::array<double, N> B::*member) {
    std::array<double, N> T::*m = member;  // a base class's array converts
    t_.add(
        name, FieldType::Number, static_cast<int>(N) - 1, [m](const Obj& o, int i) -> Value { return (self(o).*m)[i]; },
        [m](Obj& o, int i, const Value& v) {
          if (auto n = asNumber(v)) (self(o).*m)[i] = *n;
        });
    return *this;
  }

 private:
  static T& self(Obj& o) { return static_cast<T&>(o); }
  static const T& self(const Obj& o) { return static_cast<const T&>(o); }
  FieldTable<Obj>& t_;
};

// Arrays of the game are indexed from 1: Arr<7> holds entries 1..7.
template <std::size_t N>
using Arr = std::array<double, N + 1>;

}  // namespace mv
