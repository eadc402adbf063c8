#pragma once
// The kind registry: every kind is registered once, by its exact name, with
// its family, its field table and its contact handlers.
//
//   class ZombieHead : public Kind {
//     static void describe(mv::FieldsOf<ZombieHead, mv::Entity>& f) { f.num("life", &ZombieHead::life); }
//     static void contacts(mv::ContactsOf<ZombieHead>& c) { c.on("bullet", &ZombieHead::hitByBullet); }
//   };
//   reg.add<ZombieHead>("zombie_head_3", {.family = "zombie"}, [] { return std::make_unique<ZombieHead>(3); });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/entity.hpp"
#include "engine/fields.hpp"

namespace mv {

using EntityFields = FieldTable<Entity>;

struct ContactDecl {
  std::string target;  // kind or family name
  int targetIndex = -1;  // resolved by the registry
  std::function<void(Entity& self, Entity& other)> fn;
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

struct KindOptions {
  const char* family = nullptr;  // the family (kind) this kind belongs to
  bool persistent = false;       // lives across screen changes
};

struct KindInfo {
  std::string name;
  int index = -1;
  std::string familyName;
  const KindInfo* family = nullptr;
  std::vector<int> lineage;  // own index first, then every family above it
  bool persistent = false;
  std::function<std::unique_ptr<Entity>()> make;  // empty for pure families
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
// Reads a built-in or kind field ("timer[3]" reads frames left).
bool readField(const Entity& e, std::string_view name, Value& out);
bool writeField(Entity& e, std::string_view name, const Value& v);

class KindRegistry {
 public:
  template <class T>
  KindInfo& add(std::string name, KindOptions opt = {}, std::function<std::unique_ptr<Entity>()> make = {}) {
    if constexpr (std::is_default_constructible_v<T>) {
      if (!make) make = [] { return std::make_unique<T>(); };
    }
    KindInfo& k = addInfo(std::move(name), opt, std::move(make));
    if constexpr (requires(FieldsOf<T, Entity>& f) { T::describe(f); }) {
      FieldsOf<T, Entity> f(k.fields);
      T::describe(f);
    }
    if constexpr (requires(ContactsOf<T>& c) { T::contacts(c); }) {
      ContactsOf<T> c(k.contacts);
      T::contacts(c);
    }
    return k;
  }
  // A family: a kind with no entities of its own that others belong to.
  KindInfo& family(std::string name, const char* parent = nullptr);

  const KindInfo* find(std::string_view name) const;
  const KindInfo& at(int index) const { return *kinds_[index]; }
  int size() const { return static_cast<int>(kinds_.size()); }
  // Links families and contact targets; throws std::logic_error naming an
  // unknown family or target, so a typo fails at start-up, not in play.
  void resolve();
  bool resolved() const { return resolved_; }

 private:
  KindInfo& addInfo(std::string name, KindOptions opt, std::function<std::unique_ptr<Entity>()> make);
  std::vector<std::unique_ptr<KindInfo>> kinds_;
  std::map<std::string, int, std::less<>> byName_;
  bool resolved_ = false;
};

}  // namespace mv
