// Pointer events, raycasts, selection and pad navigation, as a player's taps and pad drive them.
#include "UiFixture.h"

namespace {

using tv::Vec2;
using uitest::World;

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// A game behaviour that hears every pointer event, as HUD scripts do.
class Listener : public tv::Behaviour,
                 public tv::PointerEnterHandler,
                 public tv::PointerExitHandler,
                 public tv::PointerDownHandler,
                 public tv::PointerUpHandler,
                 public tv::PointerClickHandler {
 public:
  std::string id;
  void onPointerEnter(const tv::PointerEvent&) override { journal().push_back(id + ".enter"); }
  void onPointerExit(const tv::PointerEvent&) override { journal().push_back(id + ".exit"); }
  void onPointerDown(const tv::PointerEvent&) override { journal().push_back(id + ".down"); }
  void onPointerUp(const tv::PointerEvent&) override { journal().push_back(id + ".up"); }
  void onPointerClick(const tv::PointerEvent& e) override {
    journal().push_back(id + ".click" + std::to_string(e.clickCount));
  }
};

Listener* listen(tv::GameObject* go, const std::string& id) {
  auto* l = go->addComponent<Listener>();
  l->id = id;
  return l;
}

TEST(UiEvents, ClickReachesTheTopMostButtonOnly) {
  World w;
  tv::GameObject* canvas = w.canvas();
  int under = 0, over = 0;
  tv::Button* below = w.button(canvas, "Below", {0, 0}, {200, 200}, &under);
  tv::Button* above = w.button(canvas, "Above", {50, 0}, {200, 200}, &over);  // later sibling: drawn on top

  w.ui->tap(World::at({80, 0}));  // where both overlap
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  w.ui->tap(World::at({-80, 0}));  // only the lower one there
  EXPECT_EQ(under, 1);

  // The hierarchy decides: moved to the front of its siblings it is drawn first, so it is below.
  above->transform()->setAsFirstSibling();
  w.ui->tap(World::at({80, 0}));
  EXPECT_EQ(under, 2);
  EXPECT_EQ(over, 1);

  // A canvas with a higher sorting order is above the whole first canvas.
  tv::GameObject* hud = w.canvas("Hud", 5);
  int hudClicks = 0;
  w.button(hud, "Pause", {80, 0}, {40, 40}, &hudClicks);
  w.ui->tap(World::at({80, 0}));
  EXPECT_EQ(hudClicks, 1);
  EXPECT_EQ(under, 2);

  // raycastAll lists everything under the point, top-most first.
  auto hits = w.ui->raycastAll(World::at({80, 0}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name, "Pause");
  EXPECT_EQ(hits[1].gameObject->name, "Below");
  EXPECT_EQ(hits[2].gameObject->name, "Above");
  EXPECT_TRUE(w.ui->raycastAll(World::at({600, 300})).empty());
  (void)below;
}

TEST(UiEvents, DisabledButtonsTakeNoClickButStillCoverWhatIsBelow) {
  World w;
  tv::GameObject* canvas = w.canvas();
  int under = 0, over = 0;
  w.button(canvas, "Below", {0, 0}, {200, 200}, &under);
  tv::Button* top = w.button(canvas, "Above", {0, 0}, {100, 100}, &over);

  top->interactable = false;
  w.ui->tap(World::at({0, 0}));
  EXPECT_EQ(over, 0);
  EXPECT_EQ(under, 0);  // the disabled button still catches the tap
  top->press();         // nor from code
  EXPECT_EQ(over, 0);

  // A group can lock a whole panel.
  top->interactable = true;
  auto* group = top->gameObject()->addComponent<tv::CanvasGroup>();
  group->interactable = false;
  w.ui->tap(World::at({0, 0}));
  EXPECT_EQ(over, 0);
  group->interactable = true;
  w.ui->tap(World::at({0, 0}));
  EXPECT_EQ(over, 1);

  // Graphics that are not raycast targets, and groups that do not block, let taps through.
  group->blocksRaycasts = false;
  w.ui->tap(World::at({0, 0}));
  EXPECT_EQ(under, 1);
  group->blocksRaycasts = true;
  top->getComponent<tv::Image>()->raycastTarget = false;
  w.ui->tap(World::at({0, 0}));
  EXPECT_EQ(under, 2);
  // An inactive button is neither drawn nor hit.
  top->getComponent<tv::Image>()->raycastTarget = true;
  top->gameObject()->setActive(false);
  w.ui->tap(World::at({0, 0}));
  EXPECT_EQ(under, 3);
  EXPECT_EQ(over, 1);
}

TEST(UiEvents, EnterExitDownUpClickInOrderAndClicksNeedTheReleaseOnThePress) {
  journal().clear();
  World w;
  tv::GameObject* canvas = w.canvas();
  tv::GameObject* panel = w.box(canvas, "Panel", {0, 0}, {400, 400});
  tv::GameObject* a = w.box(panel, "A", {-100, 0}, {100, 100});
  tv::GameObject* b = w.box(panel, "B", {100, 0}, {100, 100});
  listen(panel, "panel");
  listen(a, "a");
  listen(b, "b");

  w.ui->pointerMove(0, World::at({-100, 0}));
  w.ui->pointerMove(0, World::at({100, 0}));  // panel is still under the pointer: no exit for it
  w.ui->pointerDown(0, World::at({100, 0}));
  w.ui->pointerUp(0, World::at({100, 0}));
  w.ui->pointerDown(0, World::at({100, 0}));
  w.ui->pointerUp(0, World::at({100, 0}));  // a quick second click counts two
  w.ui->pointerDown(0, World::at({100, 0}));
  w.ui->pointerUp(0, World::at({-100, 0}));  // released elsewhere: no click
  w.ui->pointerMove(0, World::at({500, 0}));
  std::vector<std::string> want = {"a.enter",  "panel.enter", "a.exit", "b.enter",   "b.down", "b.up",
                                   "b.click1", "b.down",      "b.up",   "b.click2",  "b.down", "b.exit",
                                   "a.enter",  "b.up",        "a.exit", "panel.exit"};
  EXPECT_EQ(journal(), want);
}

TEST(UiEvents, MovesReachTheHandlerUnderThePointerOrItsParent) {
  class Mover : public tv::Behaviour, public tv::PointerMoveHandler {
   public:
    int moves = 0;
    tv::Vec2 lastDelta{0};
    void onPointerMove(const tv::PointerEvent& e) override {
      ++moves;
      lastDelta = e.delta;
    }
  };
  World w;
  tv::GameObject* canvas = w.canvas();
  tv::GameObject* stick = w.box(canvas, "Stick", {0, 0}, {200, 200});
  tv::GameObject* knob = w.box(stick, "Knob", {0, 0}, {50, 50});
  auto* m = stick->addComponent<Mover>();
  w.ui->pointerMove(0, World::at({400, 0}));  // outside: nothing
  w.ui->pointerMove(0, World::at({0, 0}));    // over the knob: its parent handles it
  w.ui->pointerMove(0, World::at({0, 0}));    // no change of position: no move
  w.ui->pointerMove(0, World::at({30, 10}));
  EXPECT_EQ(m->moves, 2);
  EXPECT_TRUE(tv::math::approxEqual(m->lastDelta, tv::Vec2(30, 10)));
  (void)knob;
}

TEST(UiEvents, TouchesAreSeparatePointersAndLeaveWhenLifted) {
  journal().clear();
  World w;
  tv::GameObject* canvas = w.canvas();
  listen(w.box(canvas, "L", {-200, 0}, {100, 100}), "l");
  listen(w.box(canvas, "R", {200, 0}, {100, 100}), "r");
  w.ui->pointerDown(3, World::at({-200, 0}));
  w.ui->pointerDown(4, World::at({200, 0}));
  w.ui->pointerUp(3, World::at({-200, 0}));
  w.ui->pointerLeave(3);
  EXPECT_EQ(w.ui->hovered(4)->name, "R");
  EXPECT_EQ(w.ui->hovered(3), nullptr);
  w.ui->pointerLeave(4);  // lifted without an up first: up, then exit
  std::vector<std::string> want = {"l.enter",  "l.down", "r.enter", "r.down",   "l.up",
                                   "l.click1", "l.exit", "r.up",    "r.click1", "r.exit"};
  EXPECT_EQ(journal(), want);
}

TEST(UiEvents, ListenersCanTellWhichElementWasClicked) {
  World w;
  tv::GameObject* canvas = w.canvas();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    tv::Button* b = w.button(canvas, "Level" + std::to_string(i + 1), {i * 150.0f, 0}, {100, 100}, nullptr);
    b->onClick.addListener(
        [&] { seen.push_back(w.ui->clickedObject()->name + "/" + w.ui->selectedGameObject()->name); });
  }
  w.ui->tap(World::at({150, 0}));
  w.ui->tap(World::at({300, 0}));
  EXPECT_EQ(seen, (std::vector<std::string>{"Level2/Level2", "Level3/Level3"}));
}

TEST(UiEvents, ListenersOfDestroyedOwnersAreNotCalled) {
  World w;
  tv::GameObject* canvas = w.canvas();
  tv::Button* b = w.button(canvas, "B", {0, 0}, {100, 100}, nullptr);
  tv::GameObject* owner = w.engine->createObject("Owner");
  auto* l = owner->addComponent<Listener>();
  int calls = 0;
  b->onClick.addListener([&calls] { ++calls; }, l);
  w.ui->tap(World::at({0, 0}));
  w.engine->destroyImmediate(owner);
  w.ui->tap(World::at({0, 0}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b->onClick.listenerCount(), 0);
}

TEST(UiEvents, ColourTintFollowsHoverPressAndDisable) {
  World w;
  tv::GameObject* canvas = w.canvas();
  tv::Button* b = w.button(canvas, "B", {0, 0}, {100, 100}, nullptr);
  tv::Image* img = b->getComponent<tv::Image>();
  w.frames(1);
  EXPECT_EQ(img->rendererColor(), b->colors.normalColor);
  w.ui->pointerMove(0, World::at({0, 0}));
  w.frames(1);
  EXPECT_TRUE(img->fading());  // fades over a tenth of a second of real time
  w.frames(6);
  EXPECT_EQ(img->rendererColor(), b->colors.highlightedColor);
  w.ui->pointerDown(0, World::at({0, 0}));
  w.frames(7);
  EXPECT_EQ(img->rendererColor(), b->colors.pressedColor);
  w.ui->pointerUp(0, World::at({0, 0}));
  b->interactable = false;
  w.frames(7);
  EXPECT_EQ(img->rendererColor(), b->colors.disabledColor);
  // The graphic's own colour is untouched; the drawn colour is both.
  EXPECT_EQ(img->color, tv::Color::white());
  auto quads = w.ui->collect();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].color, b->colors.disabledColor);
}

TEST(UiEvents, PadNavigationMovesBetweenSelectablesAndSubmitPresses) {
  World w;
  tv::GameObject* canvas = w.canvas();
  int clicks[3] = {0, 0, 0};
  tv::Button* left = w.button(canvas, "Left", {-200, 0}, {100, 60}, &clicks[0]);
  tv::Button* mid = w.button(canvas, "Mid", {0, 0}, {100, 60}, &clicks[1]);
  tv::Button* right = w.button(canvas, "Right", {200, 0}, {100, 60}, &clicks[2]);
  tv::Button* below = w.button(canvas, "Below", {0, -250}, {100, 60}, nullptr);

  w.ui->navigate(tv::MoveDirection::Right);  // nothing selected: the first selectable takes it
  EXPECT_EQ(w.ui->selectedGameObject(), left->gameObject());
  w.ui->navigate(tv::MoveDirection::Right);
  EXPECT_EQ(w.ui->selectedGameObject(), mid->gameObject());
  w.ui->navigate(tv::MoveDirection::Down);
  EXPECT_EQ(w.ui->selectedGameObject(), below->gameObject());
  w.ui->navigate(tv::MoveDirection::Down);  // nothing further down: stays
  EXPECT_EQ(w.ui->selectedGameObject(), below->gameObject());
  w.ui->navigate(tv::MoveDirection::Up);
  w.ui->navigate(tv::MoveDirection::Right);
  EXPECT_EQ(w.ui->selectedGameObject(), right->gameObject());
  w.ui->submit();
  EXPECT_EQ(clicks[2], 1);

  // Disabled selectables are skipped; explicit links win over geometry.
  mid->interactable = false;
  w.ui->navigate(tv::MoveDirection::Left);
  EXPECT_EQ(w.ui->selectedGameObject(), left->gameObject());
  left->navigation.mode = tv::Navigation::Mode::Explicit;
  left->navigation.selectOnLeft = right;
  w.ui->navigate(tv::MoveDirection::Left);
  EXPECT_EQ(w.ui->selectedGameObject(), right->gameObject());

  // Code selects too (the HUD selects the hack button when paused), and a tap on empty
  // space clears the selection.
  w.ui->setSelectedGameObject(below->gameObject());
  EXPECT_TRUE(below->isSelected());
  w.ui->tap(World::at({500, 300}));
  EXPECT_EQ(w.ui->selectedGameObject(), nullptr);
  EXPECT_FALSE(below->isSelected());
}

// A level button inside a scroll row, as the level selection has them.
TEST(UiEvents, DraggingAScrollViewMovesItsContentAndCancelsTheClick) {
  World w;
  tv::GameObject* canvas = w.canvas();
  tv::GameObject* view = w.box(canvas, "Scroll", {0, 0}, {400, 100});
  view->addComponent<tv::RectMask2D>();
  auto* scroll = view->addComponent<tv::ScrollRect>();
  tv::GameObject* content = w.element(view, "Content", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1200, 0});
  scroll->content = content->getComponent<tv::RectTransform>();
  scroll->vertical = false;
  scroll->movementType = tv::ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  int clicks = 0;
  w.button(content, "Level1", {-550, 0}, {80, 80}, &clicks);

  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  w.ui->tap(World::at({-150, 0}));
  EXPECT_EQ(clicks, 1);
  w.ui->drag(World::at({-150, 0}), World::at({-350, 0}), 5);  // starts on the button
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(content->getComponent<tv::RectTransform>()->anchoredPosition().x, -200, 1e-3f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
  // Clamped at the far end.
  w.ui->drag(World::at({150, 0}), World::at({-1500, 0}), 5);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4f);
  scroll->setHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->getComponent<tv::RectTransform>()->anchoredPosition().x, -400, 1e-3f);
  // The mask hides and blocks what scrolled out of the view.
  EXPECT_TRUE(w.ui->raycastAll(World::at({-550, 0})).empty());
  EXPECT_EQ(w.ui->raycastAll(World::at({-150, 0})).size(), 1u);  // the view only
}

}  // namespace

namespace {

// A label canvas standing in the level, hit through the camera's rays; overlays stay on top.
TEST(UiEvents, WorldSpaceCanvasesAreHitThroughCameraRaysBelowOverlays) {
  World w;
  // A straight-on camera: one world unit is 100 pixels, looking along +z.
  w.ui->screenRay = [](const Vec2& p, tv::Ray& r) {
    r.origin = {(p.x - 640) / 100, (p.y - 360) / 100, -10};
    r.direction = {0, 0, 1};
    return true;
  };
  tv::GameObject* label = w.canvas("Terminal");
  label->getComponent<tv::Canvas>()->renderMode = tv::RenderMode::WorldSpace;
  label->getComponent<tv::RectTransform>()->sizeDelta = {200, 100};
  label->transform().setPosition({0, 0, 5});
  label->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  int worldClicks = 0, hudClicks = 0;
  w.button(label, "Open", {0, 0}, {200, 100}, &worldClicks);
  w.ui->tap({690, 360});
  EXPECT_EQ(worldClicks, 1);
  auto hit = w.ui->raycastTop({690, 360});
  EXPECT_NEAR(hit.distance, 15, 1e-3f);
  EXPECT_NEAR(hit.worldPosition.x, 0.5f, 1e-4f);
  w.ui->tap({790, 360});  // 1.5 units right: past the label's edge
  EXPECT_EQ(worldClicks, 1);
  w.button(w.canvas("Hud"), "Pause", {50, 0}, {40, 40}, &hudClicks);
  w.ui->tap({690, 360});
  EXPECT_EQ(hudClicks, 1);
  EXPECT_EQ(worldClicks, 1);
  // Their quads are in the world, for the renderer's camera.
  bool world = false;
  for (const auto& q : w.ui->collect()) world = world || q.worldSpace;
  EXPECT_TRUE(world);
}

}  // namespace
