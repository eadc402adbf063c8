#pragma once
// The kind registry: every kind is registered once, by its exact name, with
// its family, its field table and its contact handlers. A kind's file says
// how to make it; its folder's kinds.cpp gives it its name:
//
//   class Mine : public Kind {                                      // street/mines.cpp
//     static void describe(mv::FieldsOf<Mine, mv::Entity>& f) { f.num(MV_MEMBER(Mine, life)); }
//     static void contacts(mv::ContactsOf<Mine>& c) { c.on("bullet", &Mine::touchBullet); }
//   };
//   KindDef mine() { return kindDef<Mine>(); }
//   k.define("mine", mine());                                       // street/kinds.cpp
//
// Contact targets are names too, resolved once everything is registered:
// an unknown one throws at start-up, whatever the order of registration.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/entity.hpp"
#include "engine/fields.hpp"
#include "engine/small_fn.hpp"

namespace mv {

using EntityFields = FieldTable<Entity>;

struct ContactDecl {
  std::string target;    // kind or family name
  int targetIndex = -1;  // resolved by the registry
  SmallFn<void(Entity& self, Entity& other)> fn;
};

template <class T>
class ContactsOf {
 public:
  explicit ContactsOf(std::vector<ContactDecl>& out) : out_(out) {}
  ContactsOf& on(const char* target, void (T::*fn)(Entity&)) {
    out_.push_back({target, -1, [fn](Entity& self, Entity& other) { (static_cast<T&>(self).*fn)(other); }});
    return *this;
  }

 private:
  std::vector<ContactDecl>& out_;
};

// Makes one entity of a kind; empty for families and stand-ins.
using KindMaker = SmallFn<std::unique_ptr<Entity>()>;

struct KindOptions {
  const char* family = nullptr;  // the family (kind) this kind belongs to
  bool persistent = false;       // lives across screen changes
};

struct KindInfo {
  std::string name;
  bool standIn = false;  // a name with no kind behind it: creating it makes nothing
  int index = -1;
  std::string familyName;
  const KindInfo* family = nullptr;
  std::vector<int> lineage;  // own index first, then every family above it
  bool persistent = false;
  KindMaker make;  // empty for pure families
  EntityFields fields;
  std::vector<ContactDecl> contacts;
  bool isA(int kindIndex) const {
    for (int i : lineage)
      if (i == kindIndex) return true;
    return false;
  }
};

// Fields every entity has: x, y, xscale, yscale, angle, alpha, depth, frame,
// speed, direction, gravity, visible, timer[0]..timer[6] and a few more.
const EntityFields& builtinFields();
// Reads a built-in or kind field ("timer[3]" reads frames left); false for
// a field the entity does not have: for names from outside.
bool readField(const Entity& e, std::string_view name, Value& out);
// Reads a field the code names; throws std::logic_error naming the field and
// the kind when the entity lacks it, so a missing field fails in the first
// test that reaches it instead of reading as 0.
Value fieldValue(const Entity& e, std::string_view name);
// The same for a number (an integer, a flag, a handle's id); a text throws.
double numberField(const Entity& e, std::string_view name);
// Writes a field the code names; throws std::logic_error for a field the
// entity does not have or a value of the wrong type, so a misspelt name
// fails in the first test that reaches it.
void writeField(Entity& e, std::string_view name, const Value& v);
// The same for names from outside (the driver, tests): false instead.
[[nodiscard]] bool tryWriteField(Entity& e, std::string_view name, const Value& v);
// Whether entities of the kind have the field (built-in or their own).
bool hasField(const KindInfo& k, std::string_view name);

class KindRegistry;

// How to add one kind, without its name: the kind's own file makes it, its
// folder's list gives it the name (reg.define("star", star())).
struct KindDef {
  void (*fill)(KindInfo&) = nullptr;  // the kind's fields and contacts
  KindMaker make;                     // empty for a kind that is never made
};

// The pieces of registering that depend on the kind's type: making one by
// its default constructor (none when it has no such constructor), and
// filling its field table and contacts from T's `describe` and `contacts`.
template <class T>
KindMaker defaultMaker() {
  if constexpr (std::is_default_constructible_v<T>) return [] { return std::make_unique<T>(); };
  else return {};
}
template <class T>
void fillKind(KindInfo& k) {
  if constexpr (requires(FieldsOf<T, Entity> & f) { T::describe(f); }) {
    FieldsOf<T, Entity> f(k.fields);
    T::describe(f);
  }
  if constexpr (requires(ContactsOf<T> & c) { T::contacts(c); }) {
    ContactsOf<T> c(k.contacts);
    T::contacts(c);
  }
}

// A kind made by its default constructor, or by a constructor taking `args`
// (rows of tables travel as std::cref so the kind keeps the table's own row).
template <class T, class... Args>
KindDef kindDef(Args... args);

class KindRegistry {
 public:
  template <class T>
  KindInfo& add(std::string name, KindOptions opt = {}, KindMaker make = {}) {
    return define(std::move(name), KindDef{&fillKind<T>, make ? make : defaultMaker<T>()}, opt);
  }
  // A family: a kind with no entities of its own that others belong to.
  KindInfo& family(std::string name, const char* parent = nullptr);
  KindInfo& define(std::string name, const KindDef& d, KindOptions opt = {});
  // A kind made from the row of a table its name picks (byName throws for a
  // name the table does not hold).
  KindInfo& define(std::string name, KindDef (*byName)(std::string_view), KindOptions opt = {}) {
    const KindDef d = byName(name);
    return define(std::move(name), d, opt);
  }
  // A name the game creates, counts or touches with no kind behind it:
  // creating it makes nothing, it has no fields and no entities. A kind
  // registered under the name takes its place.
  KindInfo& standIn(std::string name, const char* familyName = nullptr);

  // Null for an unknown name: for names typed by a person (the driver).
  const KindInfo* find(std::string_view name) const;
  // Throws std::logic_error naming an unknown kind: for names in the code.
  const KindInfo& get(std::string_view name) const;
  // Whether the kind is built (registered and no stand-in); throws for an
  // unknown name.
  bool built(std::string_view name) const { return !get(name).standIn; }
  const KindInfo& at(int index) const { return *kinds_[index]; }
  int size() const { return static_cast<int>(kinds_.size()); }
  // Links families and contact targets; throws std::logic_error naming an
  // unknown family or target, so a typo fails at start-up, not in play.
  void resolve();
  bool resolved() const { return resolved_; }
  // For test worlds that put their own kinds in place of some of the
  // game's: once on, registering a name that is already built keeps the
  // first registration instead of throwing.
  void keepFirstRegistration(bool on) { keepFirst_ = on; }

 private:
  KindInfo& addInfo(std::string name, KindOptions opt, KindMaker make);
  std::vector<std::unique_ptr<KindInfo>> kinds_;
  std::map<std::string, int, std::less<>> byName_;
  const KindInfo* keptFirst(std::string_view name) const {
    const KindInfo* k = keepFirst_ ? find(name) : nullptr;
    return k && !k->standIn ? k : nullptr;
  }
  bool resolved_ = false;
  bool keepFirst_ = false;
};

// The row of `table` whose `member` is `name`; throws std::logic_error when
// no row has it.
template <class Table, class Row>
const Row& rowNamed(const Table& table, const char* const Row::*member, std::string_view name) {
  for (const Row& r : table)
    if (std::string_view(r.*member) == name) return r;
  throw std::logic_error("no table row for kind " + std::string(name));
}

template <class T, class... Args>
KindDef kindDef(Args... args) {
  if constexpr (sizeof...(Args) == 0) return {&fillKind<T>, defaultMaker<T>()};
  else return {&fillKind<T>, [args...] { return std::make_unique<T>(args...); }};
}

}  // namespace mv
