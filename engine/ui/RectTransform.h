#pragma once
// The rectangle of a UI object: where it sits in its parent's rectangle (anchors, pivot,
// anchored position, size delta). Rotation and scale are those of the object's Transform; the
// UI writes the Transform's local position from the anchors, and a position set on the
// Transform directly is taken back as the new anchored position.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {

class Canvas;
class UiService;

// A rectangle in some local space: x, y is its bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect& o) const = default;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // The pivot's offset from the anchors' reference point (x, y) and the local z.
  Vec3 anchoredPosition3D{0, 0, 0};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() {
    syncFromTransform();
    return {anchoredPosition3D.x, anchoredPosition3D.y};
  }
  void setAnchoredPosition(const Vec2& p);
  void setAnchoredPosition3D(const Vec3& p);
  // Edges relative to the anchors (the inset form of anchoredPosition and sizeDelta).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(const Vec2& v);
  void setOffsetMax(const Vec2& v);
  void setSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // The four corners in world space (screen pixels for screen-space canvases):
  // bottom-left, top-left, top-right, bottom-right.
  void getWorldCorners(Vec3 out[4]);
  // Axis-aligned bounds on screen, in pixels from the bottom-left.
  Rect screenRect();
  // Whether a screen point lies inside the (possibly rotated) rectangle.
  bool containsScreenPoint(const Vec2& screenPos);
  // The local point (relative to the pivot) under a screen point; false when it cannot be
  // found (a world-space canvas without a camera ray).
  bool screenPointToLocal(const Vec2& screenPos, Vec2& local);

  RectTransform* parentRectTransform() const;
  // The outermost canvas above (or on) this object.
  Canvas* rootCanvas() const;

  void awake() override;

  // --- used by the UI's layout
  // The pivot position the anchors and anchored position give inside a parent rectangle.
  Vec3 layoutPosition(const Rect& parentRect) const;
  Rect rectIn(const Vec2& parentSize) const;
  // Brings the anchored position and the Transform into agreement; returns the local position.
  Vec3 resolve(const Rect& parentRect);
  // Local-to-screen (or world) matrix and parent-independent rect of this object, found by
  // walking up to its canvas.
  bool frame(Mat4& toSpace, Rect& localRect, bool& worldSpace);
  // A root canvas's own rectangle covers the screen.
  void placeAsCanvas(const Vec2& size);

 private:
  void syncFromTransform();
  Rect parentRectNow() const;
  Vec3 written_{0};
  bool synced_ = false;
};

}  // namespace tv
