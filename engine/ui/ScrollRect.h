#pragma once
// A scroll view: its content rectangle moves inside the viewport by drags and the scroll
// wheel, with inertia and an elastic edge, and reports a normalized position.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"

namespace tv {

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // unset: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  UiEvent<Vec2> onValueChanged;

  Vec2 velocity{0};

  // 0..1 per axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  Vec2 normalizedPosition();
  void setNormalizedPosition(const Vec2& p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void setHorizontalNormalizedPosition(float v);
  void setVerticalNormalizedPosition(float v);
  void stopMovement() { velocity = Vec2(0); }
  bool dragging() const { return dragging_; }

  // Inertia and the elastic return (the UI calls this each frame with real time).
  void tick(float unscaledDt);

  void onInitializePotentialDrag(PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void onScroll(const PointerEvent& e) override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Bounds {
    Vec2 min{0}, max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
  };
  RectTransform* view();
  bool bounds(Bounds& viewB, Bounds& contentB);
  Vec2 calculateOffset(const Vec2& delta);
  void setContentPosition(Vec2 p);
  Vec2 contentPosition();
  Vec2 pointerStart_{0}, contentStart_{0};
  Vec2 prevPosition_{0};
  bool dragging_ = false;
  bool hasPrev_ = false;
};

}  // namespace tv
