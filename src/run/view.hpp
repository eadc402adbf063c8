#pragma once
// The run's visual frame, one registration per file: the street and its
// overlay, the darkening overlays, the camera shake, the drag-scrolling
// camera. registerStreetView (street.cpp) calls the others.
#include "engine/kinds.hpp"

namespace mv {

void registerOverlays(KindRegistry& k);
void registerShake(KindRegistry& k);
void registerScroll(KindRegistry& k);

}  // namespace mv
