#pragma once
// The typing and the fade every floating label in the world shares: the zones of the levels
// (Info_collider) and the street labels of the girl walk (HK_info_col).
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Engine;
class Text;
}  // namespace tv

namespace worldlabel {

// Empties the text, waits one frame's time, then shows one more character every two physics
// steps of scaled time, calling `perChar` after each; `done` runs once all of it shows. An empty
// text is done at once.
tv::Routine Type(tv::Engine& e, tv::Ref<tv::Text> text, std::string s, std::function<void()> perChar,
                 std::function<void()> done);

// Once a frame: the text turns white at clamp(alpha, 0, 0.8), then alpha drops by the frame time;
// once the clamped alpha is 0 while `shown()` holds, `gone` runs and the fade ends.
tv::Routine Fade(tv::Engine& e, tv::Ref<tv::Text> text, float& alpha, std::function<bool()> shown,
                 std::function<void()> gone);

}  // namespace worldlabel
