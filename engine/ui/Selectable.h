#pragma once
// The widgets a player presses, moves and picks: the shared selectable base (interactable,
// colour tint, pad navigation), buttons, toggles and sliders.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvents.h"

namespace tv {

class UiService;
class Selectable;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

struct Navigation {
  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode mode = Mode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // unset: the graphic on the same object
  Navigation navigation;
  // Sprite swap: the target image shows these in the matching states.
  std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;

  // Interactable, and no canvas group above forbids it.
  bool isInteractable() const;
  bool isActive() const { return isActiveAndEnabled(); }
  void select();
  bool isSelected() const { return selected_; }
  bool isPointerInside() const { return hovered_; }
  SelectionState currentState() const;
  Graphic* target() const;

  // Navigation neighbours (explicit, or the nearest selectable in that direction).
  Selectable* findSelectable(Vec2 screenDir);
  virtual Selectable* findSelectableOnLeft();
  virtual Selectable* findSelectableOnRight();
  virtual Selectable* findSelectableOnUp();
  virtual Selectable* findSelectableOnDown();

  // Applies the look of the present state (the UI calls this each frame).
  void updateVisualState(bool instant);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onPointerEnter(const PointerEvent& e) override;
  void onPointerExit(const PointerEvent& e) override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onSelect() override;
  void onDeselect() override;
  void onMove(const AxisEvent& e) override;

 protected:
  UiService* ui() const;
  bool hovered_ = false, pressed_ = false, selected_ = false;

 private:
  SelectionState applied_ = SelectionState::Normal;
  bool appliedOnce_ = false;
  std::shared_ptr<Sprite> baseSprite_;
  bool baseSpriteKept_ = false;
};

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  UiEvent<> onClick;
  // Invokes the click listeners when the button is active and interactable.
  void press();
  void onPointerClick(const PointerEvent& e) override;
  void onSubmit() override;
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  enum class ToggleTransition { None = 0, Fade = 1 };
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;  // the check mark, shown while on
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* g);

  void onPointerClick(const PointerEvent& e) override;
  void onSubmit() override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static bool Toggle::*isOnField() { return &Toggle::isOn_; }
  static Ref<ToggleGroup> Toggle::*groupField() { return &Toggle::group_; }

 private:
  void set(bool on, bool notify);
  void showGraphic(bool instant);
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  void setAllTogglesOff(bool notify = true);
  // Called by toggles.
  void registerToggle(Toggle* t);
  void unregisterToggle(Toggle* t);
  void notifyToggleOn(Toggle* t, bool notify);
  void ensureValidState();

 private:
  std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const;
  // Clamps (and rounds, for whole numbers); listeners hear it when the value changed.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float n);
  // Moves the fill and the handle to the value (the UI also does this each frame).
  void updateVisuals();

  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onInitializePotentialDrag(PointerEvent& e) override;
  void onMove(const AxisEvent& e) override;
  void onEnable() override;
  // A slider's own axis moves its value, not the selection.
  Selectable* findSelectableOnLeft() override;
  Selectable* findSelectableOnRight() override;
  Selectable* findSelectableOnUp() override;
  Selectable* findSelectableOnDown() override;

  static float Slider::*valueField() { return &Slider::value_; }

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void updateDrag(const Vec2& screenPos);
  float value_ = 0;
  Vec2 offset_{0};
};

}  // namespace tv
