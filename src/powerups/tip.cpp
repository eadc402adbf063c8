/*
 * Makes the marker over a pickup and ties the two by handles: the marker's `item_id` finds the
 * pickup, the pickup's `tip` finds the marker. The marker fades in, rises and takes its depth from
 * the pickup by itself, but its x moves only when the pickup calls tipFollows. It shrinks and
 * removes itself once tipAway sets `die` or its pickup can't be found.
 */
#include "powerups/tip.hpp"

#include "game/feedback.hpp"
#include "game/kind.hpp"
#include "powerups/kinds.hpp"

namespace mv {

namespace {

constexpr double kRise = 70;
constexpr double kInFront = 2;

class TipMarker final : public Kind {
 public:
  double starty = 0, movey = kRise, target = 0;
  int move = 1, die = 0;
  double size_die = 0.01, fade_to = 1;
  Handle item_id;

  static void describe(FieldsOf<TipMarker, Entity>& f) {
    f.num(MV_MEMBER(TipMarker, starty)).num(MV_MEMBER(TipMarker, movey)).num(MV_MEMBER(TipMarker, target));
    f.integer(MV_MEMBER(TipMarker, move)).integer(MV_MEMBER(TipMarker, die)).num(MV_MEMBER(TipMarker, size_die));
    f.num(MV_MEMBER(TipMarker, fade_to)).ref(MV_MEMBER(TipMarker, item_id));
  }

  void onCreate() override {
    starty = y;
    // y grows downward, so a marker made at y 300 comes to rest at 230.
    target = starty - movey;
    alpha = 0;
  }

  void onStep() override {
    easeTo(alpha, fade_to, 0.1);
    Slide::slide(y, move, target, target, 0.1, 0.1);  // rises once, then rests
    if (const Entity* item = world().get(item_id)) depth = item->depth - kInFront;
    else die = 1;
    if (die == 1 && shrinkAway(*this, 0.2, size_die)) remove();
  }
};

}  // namespace

void CarriesTip::showTip(const Entity& pickup) {
  Entity* e = pickup.world().create(tipKind_, pickup.x, pickup.y);
  if (!e) return;
  e->depth = pickup.depth - kInFront;
  // onStep looks the pickup up through this handle; a marker that finds none starts to die.
  if (auto* t = dynamic_cast<TipMarker*>(e)) t->item_id = pickup.handle();
  tip = e->handle();
}

void CarriesTip::tipFollows(const Entity& pickup) const {
  if (Entity* t = pickup.world().get(tip)) t->x = pickup.x;
}

void CarriesTip::tipAway(World& w) const {
  if (auto* t = w.get<TipMarker>(tip)) t->die = 1;
}

void CarriesTip::tipRemove(World& w) const {
  if (Entity* t = w.get(tip)) t->remove();
}

KindDef tipMarker() { return kindDef<TipMarker>(); }

}  // namespace mv
