#pragma once
// What the UI tells its elements: listener lists for widget events, the pointer and navigation
// event data, and the small handler interfaces a behaviour inherits to hear them.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tv {

class GameObject;
class Graphic;
class Canvas;

// Listeners of one widget event (a click, a value change). A listener added with an owner is
// skipped once that owner is destroyed, so a dead behaviour is never called back.
template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;

  int addListener(Fn fn, const Object* owner = nullptr) {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && !(e.owner && e.owner->alive); });
    Entry e{nextId_++, std::move(fn), owner ? owner->lifeToken() : nullptr, owner != nullptr};
    entries_.push_back(std::move(e));
    return entries_.back().id;
  }
  void removeListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAllListeners() { entries_.clear(); }
  int listenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += (!e.owned || (e.owner && e.owner->alive)) ? 1 : 0;
    return n;
  }
  // Calls every listener in the order added. Listeners added or removed meanwhile take effect
  // at the next invoke. A listener may destroy the widget that owns this list.
  void invoke(Args... args) {
    std::vector<Entry> copy = entries_;
    for (auto& e : copy) {
      if (e.owned && !(e.owner && e.owner->alive)) continue;
      if (e.fn) e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    std::shared_ptr<LifeToken> owner;
    bool owned;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

// One element under a screen point, as the raycast found it.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  int depth = 0;       // draw order within its canvas; larger is drawn later (on top)
  float distance = 0;  // along the camera ray, for world-space canvases
  Vec2 screenPosition{0};
  Vec3 worldPosition{0};
  bool valid() const { return gameObject != nullptr; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEvent {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vec2 position{0};  // screen pixels from the bottom-left
  Vec2 delta{0};     // since the last event of this pointer
  Vec2 pressPosition{0};
  Vec2 scrollDelta{0};
  int clickCount = 0;
  double clickTime = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  // A drag handler may turn this off when it is told a drag may start (sliders do).
  bool useDragThreshold = true;
  // Valid during the call only.
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEvent {
  MoveDirection moveDir = MoveDirection::None;
  Vec2 moveVector{0};
};

// Handler interfaces. A component that inherits one hears that event while it is active and
// enabled; the event goes to the object under the pointer or, for presses, clicks and drags,
// to the nearest parent that handles it.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEvent& e) = 0;
};
// Each change of a pointer's position over the object (pressed or not).
class PointerMoveHandler {
 public:
  virtual ~PointerMoveHandler() = default;
  virtual void onPointerMove(const PointerEvent& e) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void onInitializePotentialDrag(PointerEvent& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEvent& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void onDrop(const PointerEvent& e) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void onScroll(const PointerEvent& e) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void onSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void onDeselect() = 0;
};
class MoveHandler {
 public:
  virtual ~MoveHandler() = default;
  virtual void onMove(const AxisEvent& e) = 0;
};
class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  virtual void onSubmit() = 0;
};
class CancelHandler {
 public:
  virtual ~CancelHandler() = default;
  virtual void onCancel() = 0;
};

}  // namespace tv
