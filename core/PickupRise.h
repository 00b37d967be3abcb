#pragma once
// The collect animation of data-file folders and plus-coins: each physics step the parts shrink
// to scale i and rise 2 × (1 − i) above where they started, the caption fades with i, and i falls
// by 0.002 until it is gone (about 500 steps).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Text;
}

namespace pickup {

struct Part {
  tv::Ref<tv::GameObject> object;
  tv::Vec3 start;  // local position when the animation began
};

std::vector<Part> PartsOf(const std::vector<tv::Transform*>& transforms);
// One step at level i.
void Apply(const std::vector<Part>& parts, tv::Text* caption, float i);
// Runs the steps; `done` runs after the last one.
tv::Routine ShrinkAndRise(std::vector<Part> parts, tv::Ref<tv::Text> caption, std::function<void()> done);

}  // namespace pickup
