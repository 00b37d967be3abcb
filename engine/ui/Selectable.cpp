/*
 * Turns pointer, selection and directional input into the look, focus and values of UI controls.
 * Event handlers set flags on Selectable, from which a single visual state is derived and applied
 * to a graphic; moves look for a neighbour and select it through the UI service. Toggle and Slider
 * send their value changes through one setter each, which updates the state before listeners run
 * and stays silent when nothing changed. Toggles in a group call each other through that group, so
 * the order of assignments in their setter matters. The bindings at the end read settings from
 * JSON and postpone a button's calls until their targets can be resolved.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"

namespace tv {

// ------------------------------------------------------------------ selectable

UiService* Selectable::ui() const { return gameObject() ? engine().service<UiService>() : nullptr; }

// Walks from this object up to the root. The first enabled group that forbids interaction decides
// against it, and a group that ignores its parents ends the walk with true, so a blocking group
// further up no longer counts. The groups come from the service's node info when there is a
// service, otherwise from the objects themselves.
bool Selectable::isInteractable() const {
  if (!interactable) return false;
  UiService* u = ui();
  for (Transform* t = transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (CanvasGroup* g : u ? u->nodeInfo(go).groups : go->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

// The order of the tests is the priority: a control that is both selected and hovered shows
// Selected, and a disabled one shows Disabled even while pressed.
Selectable::SelectionState Selectable::currentState() const {
  if (!isInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

// Falls back to a graphic on the same object when none is assigned.
Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return getComponent<Graphic>();
}

// Does work only when the derived state differs from the one last applied. Clearing appliedOnce_
// forces the next call through, and that call also skips the fade.
void Selectable::updateVisualState(bool instant) {
  SelectionState s = currentState();
  if (appliedOnce_ && s == applied_) return;
  bool first = !appliedOnce_;
  appliedOnce_ = true;
  // Recorded before the graphic is looked up, so a control without one does not try again until
  // its state changes.
  applied_ = s;
  Graphic* g = target();
  if (!g) return;
  if (transition == Transition::ColorTint) {
    Color c;
    switch (s) {
      case SelectionState::Normal:
        c = colors.normalColor;
        break;
      case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
      case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
      case SelectionState::Selected:
        c = colors.selectedColor;
        break;
      case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    c = c * colors.colorMultiplier;
    g->crossFadeColor(c, (instant || first) ? 0.0f : colors.fadeDuration, true, true);
  } else if (transition == Transition::SpriteSwap) {
    if (auto* img = dynamic_cast<Image*>(g)) {
      // The sprite found before the first swap is kept for good; reading it later could pick up
      // one of the state sprites and lose the normal look.
      if (!baseSpriteKept_) {
        baseSprite_ = img->sprite;
        baseSpriteKept_ = true;
      }
      // A state without its own sprite shows the base one, so leaving a state also undoes its
      // swap.
      std::shared_ptr<Sprite> want = baseSprite_;
      if (s == SelectionState::Highlighted && highlightedSprite) want = highlightedSprite;
      if (s == SelectionState::Pressed && pressedSprite) want = pressedSprite;
      if (s == SelectionState::Selected && selectedSprite) want = selectedSprite;
      if (s == SelectionState::Disabled && disabledSprite) want = disabledSprite;
      img->sprite = want;
    }
  }
}

void Selectable::select() {
  if (UiService* u = ui()) u->setSelectedGameObject(gameObject());
}

void Selectable::awake() {}

void Selectable::onEnable() {
  if (UiService* u = ui()) u->addSelectable(this);
  // The graphic may have changed while this was disabled, so the state is applied again even if it
  // is the same as before.
  appliedOnce_ = false;
  updateVisualState(true);
}

void Selectable::onDisable() {
  if (UiService* u = ui()) u->removeSelectable(this);
  // An exit or release that never arrives while disabled must not leave the control highlighted or
  // pressed. The selected flag is not touched here; onDeselect clears it.
  hovered_ = pressed_ = false;
  appliedOnce_ = false;
}

void Selectable::onPointerEnter(const PointerEvent&) {
  hovered_ = true;
  updateVisualState(false);
}

void Selectable::onPointerExit(const PointerEvent&) {
  hovered_ = false;
  updateVisualState(false);
}

void Selectable::onPointerDown(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  // A control with navigation mode None reacts to the press without taking the selection.
  if (isInteractable() && navigation.mode != Navigation::Mode::None) select();
  // Set even when the control is not interactable; currentState tests that first, so it still
  // shows as disabled.
  pressed_ = true;
  updateVisualState(false);
}

void Selectable::onPointerUp(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  pressed_ = false;
  updateVisualState(false);
}

void Selectable::onSelect() {
  selected_ = true;
  updateVisualState(false);
}

void Selectable::onDeselect() {
  selected_ = false;
  updateVisualState(false);
}

// Picks the best neighbour by screen rectangles, so controls under different parents can be
// compared. Returns null without a UI service, without a rectangle, for a zero direction, or when
// nothing suitable lies ahead.
Selectable* Selectable::findSelectable(Vec2 dir) {
  UiService* u = ui();
  RectTransform* rt = getComponent<RectTransform>();
  float len = glm::length(dir);
  if (!u || !rt || len < 1e-6f) return nullptr;
  dir /= len;
  Rect me = rt->screenRect();
  // Measure from the edge of this rectangle that faces the direction.
  Vec2 d = dir / std::max(std::abs(dir.x), std::abs(dir.y));
  // d has its larger component at 1 or -1, which puts the point on the border. A 100 by 40
  // rectangle centred at (50, 50) with direction (1, 0) starts from (100, 50).
  Vec2 from = me.center() + me.size() * d * 0.5f;
  Selectable* best = nullptr;
  float bestScore = -1;
  for (Selectable* s : u->selectables()) {
    if (s == this || !s->isActive() || !s->isInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
    RectTransform* srt = s->getComponent<RectTransform>();
    if (!srt) continue;
    Vec2 v = srt->screenRect().center() - from;
    float dot = glm::dot(dir, v);
    // Drops candidates whose centre is beside or behind the starting edge.
    if (dot <= 0) continue;
    // Near and straight ahead wins.
    float score = dot / std::max(1e-6f, glm::dot(v, v));
    // The score equals the cosine of the angle divided by the distance. A centre at (100, 0)
    // scores 100 / 10000 = 0.01, and one at (50, 50) scores 50 / 5000 = 0.01 as well, so a
    // diagonal neighbour must be clearly nearer to win. On a tie the earlier one in the list
    // stays.
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

namespace {
// Automatic permits both axes, Horizontal and Vertical their own. Explicit and None permit
// neither, so no search is made for them.
bool allows(Navigation::Mode m, bool horizontal) {
  return m == Navigation::Mode::Automatic ||
         (horizontal ? m == Navigation::Mode::Horizontal : m == Navigation::Mode::Vertical);
}
}  // namespace

Selectable* Selectable::findSelectableOnLeft() {
  // An explicit link is final: if it is unset the result is null, with no search by position. The
  // other three directions follow the same rule.
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.get();
  return allows(navigation.mode, true) ? findSelectable({-1, 0}) : nullptr;
}
Selectable* Selectable::findSelectableOnRight() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.get();
  return allows(navigation.mode, true) ? findSelectable({1, 0}) : nullptr;
}
Selectable* Selectable::findSelectableOnUp() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.get();
  return allows(navigation.mode, false) ? findSelectable({0, 1}) : nullptr;
}
Selectable* Selectable::findSelectableOnDown() {
  if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.get();
  return allows(navigation.mode, false) ? findSelectable({0, -1}) : nullptr;
}

void Selectable::onMove(const AxisEvent& e) {
  Selectable* next = nullptr;
  switch (e.moveDir) {
    case MoveDirection::Left:
      next = findSelectableOnLeft();
      break;
    case MoveDirection::Right:
      next = findSelectableOnRight();
      break;
    case MoveDirection::Up:
      next = findSelectableOnUp();
      break;
    case MoveDirection::Down:
      next = findSelectableOnDown();
      break;
    case MoveDirection::None:
      break;
  }
  // findSelectable has already skipped inactive controls, but an explicit link can lead to one.
  if (next && next->isActive()) next->select();
}

// ------------------------------------------------------------------ button

void Button::press() {
  // Clicks and submits both pass through here, so neither can fire a button that is inactive or
  // not interactable.
  if (!isActive() || !isInteractable()) return;
  onClick.invoke();
}

void Button::onPointerClick(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  press();
}

void Button::onSubmit() { press(); }

// ------------------------------------------------------------------ toggle

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

// Applies a new state, lets the group overrule it, then shows and reports what remains. Turning B
// on while A is on first switches A off, so A's listeners run before B's.
void Toggle::set(bool on, bool notify) {
  bool was = isOn_;
  // Must come before the group is asked. anyTogglesOn has to count this toggle in its new state,
  // and the toggles being switched off rely on finding this one on; otherwise each would turn
  // itself back on.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  // In a group that may not be empty, the last toggle on stays on.
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (isOn_ || (!g->anyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->notifyToggleOn(this, notify);
    }
  }
  // Compared after the group's decision: a last toggle that was refused its switch-off ends where
  // it began, and neither the graphic nor the listeners hear of it.
  if (isOn_ == was) return;
  showGraphic(toggleTransition == ToggleTransition::None);
  if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::showGraphic(bool instant) {
  if (Graphic* g = graphic.get()) g->crossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::setGroup(ToggleGroup* g) {
  // Leaves the old group first, so a toggle is not held by two groups.
  if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
  group_ = g;
  // A disabled toggle only remembers its group; onEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->registerToggle(this);
    // Joining while on switches the others off and notifies their listeners, whereas onEnable does
    // the same silently.
    if (isOn_) g->notifyToggleOn(this, true);
  }
}

void Toggle::onPointerClick(const PointerEvent& e) {
  if (e.button != PointerButton::Left || !isActive() || !isInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::onSubmit() {
  if (!isActive() || !isInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::awake() { Selectable::awake(); }

void Toggle::onEnable() {
  Selectable::onEnable();
  if (ToggleGroup* g = group_.get()) {
    g->registerToggle(this);
    if (isOn_) g->notifyToggleOn(this, false);
  }
  // The graphic jumps to the current state, as no fade should play on appearing.
  showGraphic(true);
}

void Toggle::onDisable() {
  // Once unregistered, a disabled toggle no longer counts as the one that keeps the group from
  // being empty.
  if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
  Selectable::onDisable();
}

bool ToggleGroup::anyTogglesOn() const {
  for (const auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  bool old = allowSwitchOff;
  // Without this, the last toggle to be switched off would find no other on and turn itself back
  // on in Toggle::set. The previous setting is restored after the loop.
  allowSwitchOff = true;
  for (Toggle* t : alive(toggles_)) {
    if (notify)
      t->setIsOn(false);
    else
      t->setIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

void ToggleGroup::registerToggle(Toggle* t) {
  // Registering twice has no effect, so enabling and setGroup may both call this.
  for (const auto& r : toggles_)
    if (r.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
  // Also clears out references whose toggle no longer exists.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// Switches off the other toggles that are on. It does not call itself again through them, because
// their setter finds a toggle still on and skips the group branch.
void ToggleGroup::notifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : alive(toggles_)) {
    if (t == on || !t->isOn()) continue;
    if (notify)
      t->setIsOn(false);
    else
      t->setIsOnWithoutNotify(false);
  }
}

// Turns on the first registered toggle, with notification, when the group requires one and has
// none. Registration does not do this by itself.
void ToggleGroup::ensureValidState() {
  if (!allowSwitchOff && !anyTogglesOn()) {
    auto list = alive(toggles_);
    if (!list.empty()) list.front()->setIsOn(true);
  }
}

// ------------------------------------------------------------------ slider

float Slider::clampValue(float v) const {
  // The limits may be given in either order; std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = math::roundHalfEven(v);
  return v;
}

// Clamping on each read makes later changes to the limits take effect at once: a stored 8 reads as
// 5 after maxValue drops to 5.
float Slider::value() const { return clampValue(value_); }

void Slider::set(float v, bool notify) {
  // NaN passes through std::clamp and is unequal to itself, so it would be stored and reported on
  // each call. Infinities are refused too rather than clamped to a limit.
  if (!std::isfinite(v)) {
    logger().warnf("ui: slider {} ignores a value that is not a number", gameObject() ? gameObject()->name : "");
    return;
  }
  float nv = clampValue(v);
  // Listeners hear changes only: setting the value it already has is silent.
  if (value_ == nv) return;
  value_ = nv;
  // The rectangles are moved before listeners run, so a listener sees the slider in its new
  // position.
  updateVisuals();
  if (notify) onValueChanged.invoke(nv);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
  // Equal limits leave no range to divide by; the slider then rests at its start.
  if (math::approximately(minValue, maxValue)) return 0;
  return math::inverseLerp(minValue, maxValue, value());
}

// Works from minValue towards maxValue, so it also suits limits in descending order. Limits 10 and
// 20 with n = 0.25 give 12.5.
void Slider::setNormalizedValue(float n) { setValue(math::lerpUnclamped(minValue, maxValue, math::clamp01(n))); }

// Moves the fill and handle by their anchors alone, so they follow the parent's size without being
// recomputed. For a horizontal slider at 0.3 the fill spans 0 to 0.3 of the width, or 0.7 to 1
// when reversed.
void Slider::updateVisuals() {
  float n = normalizedValue();
  int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo(0), hi(1);
    auto* img = fill->getComponent<Image>();
    // A filled image shows the value by its fill amount, so its rectangle stays stretched over the
    // whole parent.
    if (img && img->type == Image::Type::Filled) {
      img->fillAmount = n;
    } else if (reversed()) {
      lo[axis] = 1 - n;
    } else {
      hi[axis] = n;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo(0), hi(1);
    // Equal anchors on the slider's axis pin the handle to one point there; on the other axis it
    // stretches with the parent.
    lo[axis] = hi[axis] = reversed() ? 1 - n : n;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

// Turns a screen point into a value along the rectangle the handle moves in: the handle's parent,
// else the fill's parent, else the slider itself. An area from -100 to 100 with the pointer at 0
// gives 0.5; a grab offset of 10 makes that 0.45.
void Slider::updateDrag(const Vec2& screenPos) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
  if (!area)
    if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
  if (!area) area = getComponent<RectTransform>();
  if (!area) return;
  Vec2 local;
  if (!area->screenPointToLocal(screenPos, local)) return;
  Rect r = area->rect();
  int axis = horizontal() ? 0 : 1;
  float span = r.size()[axis];
  // An area without extent cannot give a position, so the value stays as it is.
  if (span <= 0) return;
  float v = math::clamp01((local[axis] - r.min()[axis] - offset_[axis]) / span);
  setNormalizedValue(reversed() ? 1 - v : v);
}

void Slider::onPointerDown(const PointerEvent& e) {
  if (!isActive() || !isInteractable() || e.button != PointerButton::Left) return;
  Selectable::onPointerDown(e);
  // Cleared before the branch below, because updateDrag subtracts it and an earlier grab must not
  // shift this press.
  offset_ = Vec2(0);
  RectTransform* h = handleRect.get();
  Vec2 local;
  // Grabbing the handle keeps it under the finger; a press elsewhere jumps there.
  if (h && h->containsScreenPoint(e.position) && h->screenPointToLocal(e.position, local))
    offset_ = local - h->rect().center();
  else
    updateDrag(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  if (!isActive() || !isInteractable() || e.button != PointerButton::Left) return;
  updateDrag(e.position);
}

// Lets the slider follow small movements from the start instead of waiting for the drag threshold.
void Slider::onInitializePotentialDrag(PointerEvent& e) { e.useDragThreshold = false; }

// A move along the slider's axis changes the value only if there is no neighbour on that side;
// otherwise, and across the axis, it moves the selection. A slider that cannot be used still lets
// the selection leave it.
void Slider::onMove(const AxisEvent& e) {
  if (!isActive() || !isInteractable()) {
    Selectable::onMove(e);
    return;
  }
  // One unit for whole numbers, else a tenth of the range: limits 0 and 50 give a step of 5. A
  // step past a limit is clamped by the setter.
  float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  // For a reversed slider the two results are swapped, so the handle still travels in the
  // direction pressed.
  float v = value(), up = reversed() ? v - step : v + step, down = reversed() ? v + step : v - step;
  switch (e.moveDir) {
    case MoveDirection::Left:
      if (horizontal() && !findSelectableOnLeft()) return setValue(down);
      break;
    case MoveDirection::Right:
      if (horizontal() && !findSelectableOnRight()) return setValue(up);
      break;
    case MoveDirection::Up:
      if (!horizontal() && !findSelectableOnUp()) return setValue(up);
      break;
    case MoveDirection::Down:
      if (!horizontal() && !findSelectableOnDown()) return setValue(down);
      break;
    case MoveDirection::None:
      return;
  }
  Selectable::onMove(e);
}

Selectable* Slider::findSelectableOnLeft() {
  // In Automatic mode the slider reports no neighbour along its own axis, which is what makes
  // onMove change the value there. Explicit links and the Horizontal mode still lead to other
  // controls.
  if (navigation.mode == Navigation::Mode::Automatic && horizontal()) return nullptr;
  return Selectable::findSelectableOnLeft();
}
Selectable* Slider::findSelectableOnRight() {
  if (navigation.mode == Navigation::Mode::Automatic && horizontal()) return nullptr;
  return Selectable::findSelectableOnRight();
}
Selectable* Slider::findSelectableOnUp() {
  // The same rule for a vertical slider, where up and down belong to the value.
  if (navigation.mode == Navigation::Mode::Automatic && !horizontal()) return nullptr;
  return Selectable::findSelectableOnUp();
}
Selectable* Slider::findSelectableOnDown() {
  if (navigation.mode == Navigation::Mode::Automatic && !horizontal()) return nullptr;
  return Selectable::findSelectableOnDown();
}

void Slider::onEnable() {
  Selectable::onEnable();
  // Brings the stored value within the limits without telling listeners, then draws it.
  value_ = clampValue(value_);
  updateVisuals();
}

}  // namespace tv

namespace {
// Binds the settings shared by all selectable controls, as a template so that each concrete type
// registers them as its own.
template <class T>
void selectableFields(tv::TypeRegistrar<T>& r) {
  r.template field<bool>("interactable", &T::interactable);
  r.template field<tv::Selectable::Transition>("transition", &T::transition);
  r.template field<tv::Ref<tv::Graphic>>("targetGraphic", &T::targetGraphic);
  r.custom("colors", [](T& s, const tv::Json& j, tv::BindContext& ctx) {
    if (!j.is_object()) return false;
    auto color = [&](const char* k, tv::Color& c) {
      // A colour missing from the JSON keeps the value it already has, so a scene may give just
      // some of them.
      if (j.contains(k)) tv::FieldCodec<tv::Color>::read(j[k], c, ctx);
    };
    color("normalColor", s.colors.normalColor);
    color("highlightedColor", s.colors.highlightedColor);
    color("pressedColor", s.colors.pressedColor);
    color("selectedColor", s.colors.selectedColor);
    color("disabledColor", s.colors.disabledColor);
    if (j.contains("colorMultiplier") && j["colorMultiplier"].is_number())
      s.colors.colorMultiplier = j["colorMultiplier"].template get<float>();
    if (j.contains("fadeDuration") && j["fadeDuration"].is_number())
      s.colors.fadeDuration = j["fadeDuration"].template get<float>();
    return true;
  });
  // Accepts a plain integer or an object with an integer mode; both set the mode alone.
  r.custom("navigation", [](T& s, const tv::Json& j, tv::BindContext&) {
    if (j.is_number_integer()) {
      s.navigation.mode = static_cast<tv::Navigation::Mode>(j.template get<int>());
      return true;
    }
    if (j.is_object() && j.contains("mode") && j["mode"].is_number_integer()) {
      s.navigation.mode = static_cast<tv::Navigation::Mode>(j["mode"].template get<int>());
      return true;
    }
    return false;
  });
}
}  // namespace

namespace {
// A button's click handlers as the scene binds them:
//   "onClick": [{"target": {"ref": "Menu"}, "component": "startMenu_script", "method": "PressPlayButton"},
//               {"target": {"ref": "Main Camera"}, "component": "StartMenu_Cam", "method": "MoveToStart", "arg": true}]
// "component": "GameObject" with "method": "SetActive" shows or hides the target object itself.
// A call whose object, component or handler is missing is reported and left out.
bool readCalls(tv::UiEvent<>& event, const tv::Json& j, tv::BindContext& ctx) {
  if (!j.is_array()) return false;
  for (const tv::Json& call : j) {
    // Asking for a value with an empty default makes a missing key fail the string test in the
    // same way as one of the wrong type.
    if (!call.is_object() || !call.contains("target") || !call.value("component", tv::Json()).is_string() ||
        !call.value("method", tv::Json()).is_string()) {
      ctx.report("bound call needs target, component and method: " + call.dump());
      continue;
    }
    tv::BindContext* c = &ctx;
    tv::GameObject* root = ctx.root;
    // Copied because the context's current path will have moved on when the deferred call runs; it
    // is put back there so that a report names the button's own object.
    std::string where = ctx.objectPath;
    // The target may be an object that is not loaded yet, so it is looked up later. The event and
    // the context are held by reference and pointer and must both outlive the deferred list.
    ctx.deferred.push_back([call, &event, c, root, where] {
      c->objectPath = where;
      bool found = false;
      tv::GameObject* go = tv::resolveRefPath(call["target"], *c, root, found);
      const std::string type = call["component"].get<std::string>();
      const std::string name = call["method"].get<std::string>();
      if (type == "GameObject" && name == "SetActive" && go) {
        tv::Ref<tv::GameObject> target(go);
        // A missing or non-boolean argument means true, so the call shows the object.
        const bool on = call.value("arg", tv::Json(true)).is_boolean() ? call.value("arg", true) : true;
        event.addListener([target, on] {
          // The reference is tested on each click, so a target destroyed in the meantime is
          // skipped.
          if (target) target->setActive(on);
        });
        return;
      }
      tv::Component* comp = tv::componentOf(go, type);
      const tv::TypeInfo* info = tv::ComponentRegistry::global().find(type);
      if (!comp || !info || !info->methods.count(name)) {
        c->report("bound call " + type + "::" + name + " has no target: " + call.dump());
        return;
      }
      tv::Ref<tv::Component> target(comp);
      tv::Json arg = call.value("arg", tv::Json());
      // The handler and its argument are copied into the listener, so a click needs no lookup by
      // name.
      auto fn = info->methods.at(name);
      event.addListener(
          [target, fn, arg] {
            if (tv::Component* t = target.get()) fn(*t, arg);
          },
          comp);
    });
  }
  // Faulty entries are reported one by one and do not reject the list; only a value that is not an
  // array does.
  return true;
}
}  // namespace

TOVIKA_COMPONENT_NAMED(tv::Button, Button) {
  selectableFields(r);
  r.custom("onClick",
           [](tv::Button& b, const tv::Json& j, tv::BindContext& ctx) { return readCalls(b.onClick, j, ctx); });
}

TOVIKA_COMPONENT_NAMED(tv::Toggle, Toggle) {
  selectableFields(r);
  r.field("isOn", tv::Toggle::isOnField());
  r.field("group", tv::Toggle::groupField());
  r.field("graphic", &tv::Toggle::graphic);
  r.field("toggleTransition", &tv::Toggle::toggleTransition);
}

TOVIKA_COMPONENT_NAMED(tv::ToggleGroup, ToggleGroup) { r.field("allowSwitchOff", &tv::ToggleGroup::allowSwitchOff); }

TOVIKA_COMPONENT_NAMED(tv::Slider, Slider) {
  selectableFields(r);
  r.field("fillRect", &tv::Slider::fillRect);
  r.field("handleRect", &tv::Slider::handleRect);
  r.field("direction", &tv::Slider::direction);
  r.field("minValue", &tv::Slider::minValue);
  r.field("maxValue", &tv::Slider::maxValue);
  r.field("wholeNumbers", &tv::Slider::wholeNumbers);
  r.field("value", tv::Slider::valueField());
}
