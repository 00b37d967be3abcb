#pragma once
// The UI server: lays out every canvas, finds what lies under a screen point, delivers pointer,
// navigation and typing events, fades widget tints, and hands the renderer its quads.
//
// Pointers and keys come in through small calls (pointerDown/Up/Move, navigate, submit,
// typeText) so menus and mini-games run headless in tests; the input server feeds the same
// calls from the mouse, touches and pads.
//
//   auto* ui = tv::UiService::install(engine);          // one line in a test
//   ui->pointerDown(0, {640, 360}); ui->pointerUp(0, {640, 360});
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/render/Overlay.h"
#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvents.h"

namespace tv {

class Engine;
class Canvas;
class Selectable;
class InputField;
class ScrollRect;
class RectTransform;
class CanvasGroup;
class RectMask2D;
class Mask;

// The UI components of one object, found once and kept while its component list is unchanged
// (walks run every frame; looking components up by type each time is what would cost).
struct UiNodeInfo {
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  RectMask2D* mask = nullptr;
  Mask* shapeMask = nullptr;
  std::vector<CanvasGroup*> groups;
  std::vector<Graphic*> graphics;
  std::vector<const Component*> snapshot;
  std::weak_ptr<LifeToken> life;  // keeps the token's address from being reused
  const LifeToken* token = nullptr;
};

class UiService : public Service, public OverlaySource {
 public:
  explicit UiService(Engine& engine, int screenWidth = 1280, int screenHeight = 720);
  ~UiService() override;
  // Adds the UI server to an engine (or returns the one it has).
  static UiService* install(Engine& engine, int screenWidth = 1280, int screenHeight = 720);
  static UiService* of(Engine& engine);

  Engine& engine() const { return *engine_; }

  // ----- screen
  // The window size in pixels; the renderer reports the real one each frame.
  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return {static_cast<float>(screenW_), static_cast<float>(screenH_)}; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

  FontLibrary& fonts() { return fonts_; }
  // The glyph atlas as a texture, the one every text quad draws from. collectOverlay brings its
  // pixels up to date with the font library's once all texts have asked for their glyphs.
  const std::shared_ptr<Texture>& fontAtlas() const { return fontAtlas_; }
  void uploadFontAtlas();

  // ----- pointers (screen pixels from the bottom-left; id 0 is the mouse, touches their own)
  void pointerMove(int id, const Vec2& pos);
  void pointerDown(int id, const Vec2& pos, PointerButton button = PointerButton::Left);
  void pointerUp(int id, const Vec2& pos, PointerButton button = PointerButton::Left);
  // A touch lifted or a mouse left the window: exit events, and the pointer is forgotten.
  void pointerLeave(int id);
  void scroll(const Vec2& pos, const Vec2& delta);
  // Press and release at one point (a tap).
  void tap(const Vec2& pos, int id = 0);
  // Drags between two points in the given number of moves.
  void drag(const Vec2& from, const Vec2& to, int steps = 4, int id = 0);
  // Pixels a pressed pointer moves before a drag begins.
  float dragThreshold = 10;

  // ----- reading the input server
  // Each frame the UI reads the engine's input server (when there is one): the mouse's left
  // button (pointer id kMousePointer), touches by finger id, the wheel, "Horizontal" and
  // "Vertical" for moving the selection (only while something is selected; a held stick
  // repeats after 0.5 s, then ten times a second), "Submit" and "Cancel", and typing into a
  // focused input field. Off: only the calls below drive the UI.
  bool readsInput = true;
  static constexpr int kMousePointer = -1;
  float navigationRepeatDelay = 0.5f;
  float navigationActionsPerSecond = 10;

  // ----- pad and keyboard
  void navigate(MoveDirection dir);
  void submit();
  void cancel();
  // Text typed while an input field is focused.
  void typeText(const std::string& utf8);
  void editKey(int inputFieldKey);  // an InputField::Key

  // ----- what is under a point
  // Every raycast target under a screen point, top-most first.
  std::vector<RaycastResult> raycastAll(const Vec2& screenPos);
  RaycastResult raycastTop(const Vec2& screenPos);
  bool isPointerOverUi(const Vec2& screenPos) { return raycastTop(screenPos).valid(); }
  GameObject* hovered(int pointerId) const;
  // Camera rays for world-space canvases: the main camera's by default; while it gives none,
  // those canvases are drawn but not hit.
  std::function<bool(const Vec2& screenPos, Ray& out)> screenRay;

  // ----- selection
  GameObject* selectedGameObject() const { return selected_.get(); }
  void setSelectedGameObject(GameObject* go);
  // Where pad navigation starts when nothing is selected.
  Ref<GameObject> firstSelectedGameObject;
  // The element of the click being delivered (and, after it, of the last click).
  GameObject* clickedObject() const { return clicked_.get(); }
  // The pointer event being delivered, during a handler call; null otherwise.
  const PointerEvent* currentPointerEvent() const { return current_; }
  InputField* focusedInputField() const;

  // ----- drawing
  void collectOverlay(Engine& engine, int screenW, int screenH, std::vector<OverlayQuad>& out) override;
  // This frame's quads for the present screen size.
  std::vector<OverlayQuad> collect();
  // Lays out every canvas now (the frame does this itself).
  void layout();

  // ----- services of the frame
  void beginFrame(Engine& engine) override;
  void afterUpdate(Engine& engine, float dt) override;
  void shutdown(Engine& engine) override;

  // ----- registration (by the components themselves)
  void addCanvas(Canvas* c);
  void removeCanvas(Canvas* c);
  void addSelectable(Selectable* s);
  void removeSelectable(Selectable* s);
  void addScrollRect(ScrollRect* s);
  void removeScrollRect(ScrollRect* s);
  void trackFade(Graphic* g);
  const std::vector<Selectable*> selectables() const;
  void inputFieldFocused(InputField* f);
  void inputFieldBlurred(InputField* f);

  // The root canvases in draw order (world space first, then overlays by sorting order).
  std::vector<Canvas*> canvasesInDrawOrder() const;

 private:
  struct Pointer {
    int id = 0;
    Vec2 position{0};
    bool known = false;
    bool pressed = false;
    PointerButton button = PointerButton::Left;
    Ref<GameObject> enter, press, rawPress, drag, lastPress;
    std::vector<Ref<GameObject>> hovered;
    bool dragging = false, eligibleForClick = false, useDragThreshold = true;
    Vec2 pressPosition{0};
    RaycastResult pressRaycast;
    RaycastResult current;
    int clickCount = 0;
    double clickTime = -100;
  };
  struct Node;

  Pointer& pointer(int id);
  void pollInput(Engine& engine);

 public:
  // The UI components of an object (cached).
  const UiNodeInfo& nodeInfo(GameObject* go);

 private:
  void processMove(Pointer& p, const Vec2& pos);
  void updateHover(Pointer& p, GameObject* target);
  PointerEvent eventFor(Pointer& p);
  template <class Visit>
  void walk(Canvas* root, Visit&& visit);

  Engine* engine_;
  int screenW_, screenH_;
  FontLibrary fonts_;
  std::shared_ptr<Texture> fontAtlas_;
  uint64_t fontAtlasVersion_ = 0;
  std::vector<Ref<Canvas>> canvases_;
  uint64_t canvasSequence_ = 0;
  std::vector<Ref<Selectable>> selectables_;
  std::vector<Ref<ScrollRect>> scrollRects_;
  std::vector<Ref<Graphic>> fades_;
  std::unordered_map<const GameObject*, UiNodeInfo> nodes_;
  uint64_t nodesPrunedAt_ = 0;
  std::deque<Pointer> pointers_;  // stable while handlers add pointers
  int selectionDepth_ = 0;
  // What the input reading remembers between frames.
  bool mouseKnown_ = false;
  Vec2 lastMouse_{0};
  Vec2 lastMove_{0};
  int consecutiveMoves_ = 0;
  double lastMoveTime_ = -100;
  Ref<GameObject> selected_;
  Ref<GameObject> clicked_;
  Ref<InputField> focused_;
  const PointerEvent* current_ = nullptr;
};

}  // namespace tv
