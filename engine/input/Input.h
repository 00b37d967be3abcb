#pragma once
// The input server: touches, mouse, keys, named axes, virtual buttons and pad buttons, sampled
// once at the start of each frame from SDL (when a window or pad exists) and from the script.
//
// Virtual buttons (any binding counts):
//   "Fire1"  left ctrl  / mouse 0 / pad button 0
//   "Fire2"  left alt   / mouse 1 / pad button 1
//   "Fire3"  left shift / mouse 2 / pad button 2
//   "Jump"   space      / pad button 3
//   "Submit" return, enter / pad button 0
//   "Cancel" escape     / pad button 1
//   "Menu"   escape     / pad button 7 (start)
// Axes (the binding of largest magnitude wins):
//   "Horizontal"  left, right / a, d        pad left stick x
//   "Vertical"    down, up / s, w           pad left stick y (up is positive)
//   "Horiz_2"     q, e                      pad right stick x
//   "Vert_2"      f, r                      pad right stick y
//   "DPadX"       [4], [6] (keypad)         pad d-pad left, right
//   "DPadY"       [2], [8] (keypad)         pad d-pad down, up
//   "Mouse X", "Mouse Y", "Mouse ScrollWheel"   pointer motion and wheel, 0.1 per pixel or notch
// Keys smooth toward -1/0/1 in getAxis (sensitivity 3/s, gravity 3/s, snapping through 0 on a
// reversal); getAxisRaw gives -1/0/1. Sticks have a dead zone of 0.19 and are not smoothed.
// Pad buttons, the same for every pad (SDL's game-controller layout):
//   0 A  1 B  2 X  3 Y  4 left shoulder  5 right shoulder  6 back  7 start  8 left stick
//   9 right stick  10 guide  11 d-pad up  12 d-pad down  13 d-pad left  14 d-pad right
//   15 misc (share)  16-19 paddles 1-4
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/input/InputScript.h"

namespace tv {

class Engine;

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       // pixels from the bottom-left
  Vec2 deltaPosition{0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  bool fromMouse = false;  // the left mouse button standing in for a finger
};

class Input : public Service {
 public:
  static constexpr int kPadButtons = 20;
  static constexpr int kMouseButtons = 5;

  // Adds the input server to an engine. With `useSdl` it reads SDL's keyboard, mouse, touch and
  // game-controller events; without, only the script feeds it (tests, headless replays).
  static Input* install(Engine& engine, bool useSdl = false);
  explicit Input(bool useSdl = false);
  ~Input() override;

  // Touches, in the order they began.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch touch(int i) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // The pointer, in pixels from the bottom-left.
  Vec2 mousePosition() const { return mousePos_; }
  Vec2 mouseScrollDelta() const { return scroll_; }
  bool getMouseButton(int b) const;
  bool getMouseButtonDown(int b) const;
  bool getMouseButtonUp(int b) const;

  // Keys by name: "a".."z", "0".."9", "space", "return", "escape", "backspace", "tab", "delete",
  // "left", "right", "up", "down", "left shift", "right shift", "left ctrl", "right ctrl",
  // "left alt", "right alt", "menu", "f1".."f12", keypad "[0]".."[9]", "enter" (keypad enter).
  // Also "mouse 0".."mouse 4" and "joystick button 0".."joystick button 19". Case does not matter.
  bool getKey(const std::string& name) const;
  bool getKeyDown(const std::string& name) const;
  bool getKeyUp(const std::string& name) const;
  bool anyKey() const;      // any key, mouse or pad button held
  bool anyKeyDown() const;  // any of them went down this frame
  // Characters typed this frame ('\b' for backspace, '\n' for return).
  const std::string& inputString() const { return typed_; }

  float getAxis(const std::string& name) const;
  float getAxisRaw(const std::string& name) const;
  // The keys of an axis that went down this frame, as getAxisRaw would read them held: a key
  // tapped and released within one frame counts here though it is never held at a sample.
  float getAxisKeysDown(const std::string& name) const;
  bool getButton(const std::string& name) const;
  bool getButtonDown(const std::string& name) const;
  bool getButtonUp(const std::string& name) const;

  bool getJoystickButton(int n) const;
  bool getJoystickButtonDown(int n) const;
  bool getJoystickButtonUp(int n) const;
  // Names of the connected pads (scripted pads included), in connection order.
  std::vector<std::string> getJoystickNames() const;

  // The left mouse button acts as one touch, the right one held as two, and the first finger acts
  // as mouse button 0.
  // Off: mouse and touches stay apart (a click sets no touch). Set from settings "input".
  bool simulateMouseWithTouches = true;
  // The server pumps SDL's event queue itself. When another server pumps it, it hands each
  // event to handleSdlEvent instead.
  bool pumpsEvents = true;
  bool usesSdl() const { return useSdl_; }
  void handleSdlEvent(const void* sdlEvent);

  InputScript& script() { return script_; }
  // Frame count of the last sample (the frame scripted events for "now" should name).
  uint64_t frame() const { return frame_; }
  // Events applied since the server started (replays report it).
  uint64_t eventsApplied() const { return applied_; }
  // Everything released, axes at rest (a scene change, focus loss).
  void resetInputAxes();
  // Replays a script file (`tovika --input FILE`); shutdown reports how much of it ran.
  bool loadScriptFile(const std::string& path);

  void beginFrame(Engine& engine) override;
  void shutdown(Engine& engine) override;

 private:
  struct AxisDef {
    std::string neg, pos, altNeg, altPos;  // key names
    int padAxis = -1;                      // PadAxis, -1 none
    int mouse = -1;                        // 0 x, 1 y, 2 wheel
    float value = 0;                       // smoothed key value
  };
  struct ButtonDef {
    std::vector<std::string> keys;
    int mouse = -1;
    int pad = -1;
  };
  struct Pad {
    int id = -1;  // SDL instance id, -1 for the scripted pad
    void* controller = nullptr;
    std::string name;
    std::array<float, 6> axes{};  // left x, left y (up +), right x, right y (up +), triggers
    std::array<bool, kPadButtons> held{};
  };
  enum PadAxis { LeftX, LeftY, RightX, RightY, DPadX, DPadY };

  void newFrame();
  void apply(const InputEvent& e, std::vector<InputEvent>& carry);
  void applyTouch(const InputEvent& e, std::vector<InputEvent>& carry);
  void applyMouseButton(int b, bool down, bool fromTouch, std::vector<InputEvent>& carry);
  void rightButtonTouches(bool down, std::vector<InputEvent>& carry);
  void updateAxes(float dt);
  void pumpSdl(Engine& engine, std::vector<InputEvent>& out);
  void translateSdl(const void* ev, std::vector<InputEvent>& out);
  Pad* padById(int id);
  float padAxisValue(int axis) const;
  float keyAxisRaw(const AxisDef& a, const std::unordered_set<std::string>& keys) const;
  const AxisDef* axisDef(const std::string& name) const;
  const ButtonDef* buttonDef(const std::string& name) const;
  int freeFingerId() const;
  Touch* touchById(int id);
  void warnOnce(const std::string& what) const;

  bool useSdl_ = false;
  bool sdlReady_ = false;
  Engine* engine_ = nullptr;
  InputScript script_;
  uint64_t frame_ = 0;
  uint64_t applied_ = 0;

  std::vector<Touch> touches_;
  int mouseTouchId_ = -1;                     // the finger the left mouse button plays, -1 none
  std::array<int, 2> rightTouchIds_{-1, -1};  // the two fingers the right button plays
  int primaryFinger_ = -1;                    // the finger playing mouse button 0, -1 none
  Vec2 mousePos_{0}, mouseDelta_{0}, scroll_{0};
  std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  std::unordered_set<std::string> keysHeld_, keysDown_, keysUp_;
  std::string typed_;
  std::vector<Pad> pads_;  // SDL pads
  Pad scriptPad_;          // the scripted pad; listed by name only once the script connects it
  bool scriptPadConnected_ = false;
  std::unordered_map<int64_t, int> sdlFingers_;  // SDL finger id -> our finger id
  std::string scriptSource_;
  std::array<bool, kPadButtons> padDown_{}, padUp_{};
  std::unordered_map<std::string, float> scriptAxes_;
  std::unordered_map<std::string, AxisDef> axes_;
  std::unordered_map<std::string, ButtonDef> buttons_;
  std::vector<InputEvent> carried_;  // touch changes held over to the next frame
  mutable std::unordered_set<std::string> warned_;
  float screenHeight_ = 720;  // for flipping SDL's top-left pointer coordinates
};

}  // namespace tv
