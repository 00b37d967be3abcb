#pragma once
// Inside the UI: the frame of an element (its local rectangle and the matrix to screen or world
// space), worked out from its canvas down. Only engine/ui includes this.
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace tv {
class Engine;
class Canvas;
class GameObject;
class UiService;
}  // namespace tv

namespace tv::uilayout {

struct Frame {
  Mat4 m{1};
  Rect rect;
  bool world = false;
};

Vec2 screenSize(Engine& engine);
Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
// The frame a root canvas gives its children; places the canvas object on the screen.
Frame rootFrame(Canvas& canvas);
// The frame of the whole screen, for rectangles outside any canvas.
Frame screenFrame(Engine& engine);
Frame childFrame(const Frame& parent, GameObject& go, RectTransform* rt);
// The local point under a screen point; false when the element is edge-on, collapsed, or a
// world-space element without a camera ray.
bool screenToLocal(const Frame& f, Engine& engine, const Vec2& screen, Vec2& local, float* distance = nullptr);
// A local point in screen pixels (world-space frames: only when a ray function exists; false otherwise).
Vec2 toScreen(const Frame& f, const Vec2& local);

}  // namespace tv::uilayout
