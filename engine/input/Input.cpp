/*
 * Turns key, mouse, touch and game-controller input, from SDL or from a replay script, into one
 * per-frame state that game code queries by name. beginFrame drives it: it clears last frame's
 * edges, gathers the events held over, scripted and polled, passes them in order to apply, and
 * then moves the smoothed axes. Held state lasts across frames, while the down, up, delta and
 * typed-text state covers one frame. Mouse and touch feed each other: a mouse button can play
 * fingers and the first finger can play the left button, with a flag on each event stopping the
 * echo. A touch event that comes too early for its finger's phase waits in carried_ for the next
 * frame.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderService.h"

namespace tv {

namespace {

// Stick travel below this counts as rest. The two rates under it are in axis units per second: at
// 3, a held key takes a third of a second to go from 0 to 1.
constexpr float kDeadZone = 0.19f;
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;

// Rescales what lies outside the dead zone so the result starts from 0 instead of jumping to 0.19.
// A stick at 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and one at -0.595 gives -0.5.
float deadZone(float v) {
  float a = std::fabs(v);
  if (a < kDeadZone) return 0;
  return std::copysign(std::min(1.0f, (a - kDeadZone) / (1.0f - kDeadZone)), v);
}

// Picks by magnitude and keeps the sign, so larger(0.5, -0.8) is -0.8. On a tie the first argument
// stays, which is why the axis getters pass the running value first.
float larger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// A touch in either phase stays in touches_ until the next newFrame, so code that finds a touch
// must still ask whether it has ended.
bool isEnded(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// SDL's game-controller buttons in our fixed numbering; -1 for buttons we leave out.
int padButtonOf(int sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
      return 0;
    case SDL_CONTROLLER_BUTTON_B:
      return 1;
    case SDL_CONTROLLER_BUTTON_X:
      return 2;
    case SDL_CONTROLLER_BUTTON_Y:
      return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
      return 6;
    case SDL_CONTROLLER_BUTTON_START:
      return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return 10;
    // padAxisValue reads held[11] to held[14] as up, down, left and right, so these four numbers
    // must change together with it.
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return 14;
    case SDL_CONTROLLER_BUTTON_MISC1:
      return 15;
    case SDL_CONTROLLER_BUTTON_PADDLE1:
      return 16;
    case SDL_CONTROLLER_BUTTON_PADDLE2:
      return 17;
    case SDL_CONTROLLER_BUTTON_PADDLE3:
      return 18;
    case SDL_CONTROLLER_BUTTON_PADDLE4:
      return 19;
    default:
      return -1;
  }
}

// Gives the lower-case name under which keys are kept in keysHeld_ and matched against the axis
// and button tables. Letters and digits work by a plain cast because SDL's keycodes for them are
// their ASCII codes. The F keys and keypad 1 to 9 are consecutive, so SDLK_F1 + 4 becomes "f5" and
// SDLK_KP_1 + 3 becomes "[4]".
std::string keyNameOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return "[" + std::to_string(k - SDLK_KP_1 + 1) + "]";
  switch (k) {
    case SDLK_SPACE:
      return "space";
    case SDLK_RETURN:
      return "return";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_TAB:
      return "tab";
    case SDLK_DELETE:
      return "delete";
    case SDLK_INSERT:
      return "insert";
    case SDLK_HOME:
      return "home";
    case SDLK_END:
      return "end";
    case SDLK_PAGEUP:
      return "page up";
    case SDLK_PAGEDOWN:
      return "page down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LSHIFT:
      return "left shift";
    case SDLK_RSHIFT:
      return "right shift";
    case SDLK_LCTRL:
      return "left ctrl";
    case SDLK_RCTRL:
      return "right ctrl";
    case SDLK_LALT:
      return "left alt";
    case SDLK_RALT:
      return "right alt";
    case SDLK_LGUI:
      return "left cmd";
    case SDLK_RGUI:
      return "right cmd";
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return "menu";
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range handled above.
    case SDLK_KP_0:
      return "[0]";
    case SDLK_KP_ENTER:
      return "enter";
    case SDLK_KP_PLUS:
      return "[+]";
    case SDLK_KP_MINUS:
      return "[-]";
    case SDLK_KP_MULTIPLY:
      return "[*]";
    case SDLK_KP_DIVIDE:
      return "[/]";
    case SDLK_KP_PERIOD:
      return "[.]";
    default:
      break;
  }
  // SDL gives an empty string for a key it has no name for, and translateSdl drops a key event
  // with an empty name.
  const char* n = SDL_GetKeyName(k);
  return n ? format::toLower(n) : std::string();
}

// The order differs from SDL's, which counts the middle button before the right one; here right is
// 1 and middle is 2. Buttons without a number give -1 and are dropped by translateSdl.
int mouseButtonOf(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

// One Input serves an engine: a second call returns the first instance, and its useSdl argument
// then has no effect. The engine takes ownership through addService.
Input* Input::install(Engine& engine, bool useSdl) {
  if (Input* existing = engine.service<Input>()) return existing;
  auto in = std::make_unique<Input>(useSdl);
  in->engine_ = &engine;
  in->simulateMouseWithTouches = Settings::install(engine)->getBool("input.simulateMouseWithTouches", true);
  return engine.addService(std::move(in));
}

// Fills the tables of named axes and buttons that the getters look up. In an axis, an empty key
// name means no key, and -1 means no pad axis or no mouse source; mouse sources are 0 for x
// movement, 1 for y movement and 2 for the wheel.
Input::Input(bool useSdl) : useSdl_(useSdl) {
  auto axis = [&](const char* name, std::string neg, std::string pos, std::string altNeg, std::string altPos, int pad,
                  int mouse = -1) {
    AxisDef a;
    a.neg = std::move(neg);
    a.pos = std::move(pos);
    a.altNeg = std::move(altNeg);
    a.altPos = std::move(altPos);
    a.padAxis = pad;
    a.mouse = mouse;
    axes_[name] = a;
  };
  axis("Horizontal", "left", "right", "a", "d", LeftX);
  axis("Vertical", "down", "up", "s", "w", LeftY);
  axis("Horiz_2", "q", "e", "", "", RightX);
  axis("Vert_2", "f", "r", "", "", RightY);
  axis("DPadX", "[4]", "[6]", "", "", DPadX);
  axis("DPadY", "[2]", "[8]", "", "", DPadY);
  axis("Mouse X", "", "", "", "", -1, 0);
  axis("Mouse Y", "", "", "", "", -1, 1);
  axis("Mouse ScrollWheel", "", "", "", "", -1, 2);
  buttons_["Fire1"] = ButtonDef{{"left ctrl"}, 0, 0};
  buttons_["Fire2"] = ButtonDef{{"left alt"}, 1, 1};
  buttons_["Fire3"] = ButtonDef{{"left shift"}, 2, 2};
  buttons_["Jump"] = ButtonDef{{"space"}, -1, 3};
  buttons_["Submit"] = ButtonDef{{"return", "enter"}, -1, 0};
  // Shares the escape key with "Menu", so one press answers both names.
  buttons_["Cancel"] = ButtonDef{{"escape"}, -1, 1};
  buttons_["Menu"] = ButtonDef{{"escape"}, -1, 7};

  if (useSdl_) {
    // One path from fingers to the pointer: ours. SDL's own copies would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // sdlReady_ is set on success alone: it lets beginFrame poll SDL and tells the destructor that
    // there is a matching subsystem quit to make.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
      sdlReady_ = true;
    } else {
      logger().warn(std::string("input: no SDL events or game controllers (") + SDL_GetError() +
                    "); scripted input only");
    }
  }
}

// The controllers are closed before the subsystem that they belong to is quit. The script's pad is
// not in pads_ and needs no closing.
Input::~Input() {
  for (auto& p : pads_)
    if (p.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.controller));
  pads_.clear();
  if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// The path is remembered before loading, since a non-empty scriptSource_ is what makes shutdown
// write its replay summary.
bool Input::loadScriptFile(const std::string& path) {
  scriptSource_ = path;
  return script_.loadFile(path, engine_ ? engine_->log() : logger());
}

void Input::shutdown(Engine& engine) {
  if (!scriptSource_.empty())
    engine.log().info(fmt::format("input replay: {} events applied by frame {}, {} never reached", applied_, frame_,
                                  script_.pending()));
}

// ---------------------------------------------------------------- sampling

void Input::beginFrame(Engine& engine) {
  engine_ = &engine;
  frame_ = engine.time().frameCount();
  if (Application* app = engine.service<Application>()) screenHeight_ = static_cast<float>(app->screenHeight());
  // Must come before any event is applied or polled, because it wipes the edges that those events
  // set. Polling sets some directly: translateSdl marks padUp_ when a pad is unplugged.
  newFrame();
  // Held-over events go first, ahead of the script's and SDL's, so a finger's delayed move or lift
  // is applied before anything newer for that finger.
  std::vector<InputEvent> events = std::move(carried_);
  carried_.clear();
  for (auto& e : script_.take(frame_)) events.push_back(std::move(e));
  if (sdlReady_ && pumpsEvents) {
    // We read SDL's queue, so the renderer leaves it alone.
    if (RenderService* r = RenderService::of(engine)) r->pumpEvents = false;
    pumpSdl(engine, events);
  }
  std::vector<InputEvent> carry;
  for (const auto& e : events) apply(e, carry);
  carried_ = std::move(carry);
  // Runs after the events so that a key pressed this frame already starts to move its axis.
  updateAxes(engine.time().unscaledDeltaTime());
}

void Input::newFrame() {
  std::erase_if(touches_, [&](const Touch& t) { return isEnded(t.phase); });
  if (mouseTouchId_ >= 0 && !touchById(mouseTouchId_)) mouseTouchId_ = -1;
  for (int& id : rightTouchIds_)
    if (id >= 0 && !touchById(id)) id = -1;
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  keysDown_.clear();
  keysUp_.clear();
  padDown_.fill(false);
  padUp_.fill(false);
  typed_.clear();
  mouseDelta_ = Vec2(0);
  scroll_ = Vec2(0);
}

// The pointer points into touches_, so adding or removing a touch can invalidate it. Touches that
// ended this frame are still found.
Touch* Input::touchById(int id) {
  for (auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// Returns the lowest id not in the list: with 0 and 2 in use it gives 1. A touch that ended this
// frame still occupies its id, so a new finger cannot be confused with it.
int Input::freeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (const auto& t : touches_) used = used || t.fingerId == id;
    if (!used) return id;
  }
}

// A negative id stands for the script's pad and so never gives null. An SDL pad that is not, or no
// longer, in pads_ does, and callers drop the event.
Input::Pad* Input::padById(int id) {
  if (id < 0) return &scriptPad_;
  for (auto& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

// Changes the state by one event. Events that cannot take effect yet are appended to carry, and
// the caller must keep them in order for the next frame.
void Input::apply(const InputEvent& e, std::vector<InputEvent>& carry) {
  ++applied_;
  switch (e.kind) {
    case InputEvent::Kind::Key: {
      const std::string name = format::toLower(e.name);
      if (name.empty()) break;
      if (e.down) {
        // Only a change from up to down makes an edge, so a second down for a held key adds none.
        // A key pressed and released within one frame ends up in both keysDown_ and keysUp_ but
        // not in keysHeld_, so a quick tap is still seen by getKeyDown.
        if (keysHeld_.insert(name).second) keysDown_.insert(name);
        // SDL's text events do not carry backspace or return, so they are added to the typed text
        // here.
        if (name == "backspace") typed_ += '\b';
        if (name == "return" || name == "enter") typed_ += '\n';
      } else if (keysHeld_.erase(name)) {
        keysUp_.insert(name);
      }
      break;
    }
    case InputEvent::Kind::MouseButton:
      applyMouseButton(e.index, e.down, e.fromTouch, carry);
      break;
    case InputEvent::Kind::MouseMove: {
      Vec2 d = e.pos - mousePos_;
      // Summed over the frame's moves: from x 100 to 110 and back to 105 leaves a delta of 5.
      mouseDelta_ += d;
      mousePos_ = e.pos;
      // A real mouse move drags along the fingers that its buttons hold down. Moves marked
      // fromTouch are left out, since those come from a finger already.
      if (!e.fromTouch && simulateMouseWithTouches) {
        InputEvent t;
        t.kind = InputEvent::Kind::Touch;
        t.phase = TouchPhase::Moved;
        t.pos = e.pos;
        // An id of -1 means that no such finger is down. These events need no fromTouch mark,
        // because the touch itself remembers that it came from the mouse and applyTouch checks
        // that too.
        for (int id : {mouseTouchId_, rightTouchIds_[0], rightTouchIds_[1]}) {
          if (id < 0) continue;
          t.index = id;
          applyTouch(t, carry);
        }
      }
      break;
    }
    case InputEvent::Kind::MouseScroll:
      scroll_ += e.pos;
      break;
    case InputEvent::Kind::Touch:
      applyTouch(e, carry);
      break;
    case InputEvent::Kind::Axis: {
      if (e.pad >= 0) {  // a stick or trigger of an SDL pad; index is SDL's axis
        Pad* p = padById(e.pad);
        if (!p) break;
        // SDL's axis range is lopsided: -32768 / 32767 falls slightly below -1 and is cut back
        // here.
        float v = math::clamp(e.value, -1.0f, 1.0f);
        switch (e.index) {
          case SDL_CONTROLLER_AXIS_LEFTX:
            p->axes[LeftX] = v;
            break;
          case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's stick y grows downwards; it is negated so that pushing up is positive, like
            // the "up" key on "Vertical".
            p->axes[LeftY] = -v;
            break;
          case SDL_CONTROLLER_AXIS_RIGHTX:
            p->axes[RightX] = v;
            break;
          case SDL_CONTROLLER_AXIS_RIGHTY:
            p->axes[RightY] = -v;
            break;
          // Triggers end here: a pad keeps no slot for them.
          default:
            break;
        }
        break;
      }
      if (!axes_.count(e.name)) {
        warnOnce("input: script names no axis \"" + e.name + "\"");
        break;
      }
      // Stays in force on later frames until the script sets the axis again or resetInputAxes
      // clears it; newFrame does not touch it.
      scriptAxes_[e.name] = math::clamp(e.value, -1.0f, 1.0f);
      break;
    }
    case InputEvent::Kind::PadButton: {
      // Guards the array accesses below, since the index may come from a script.
      if (e.index < 0 || e.index >= kPadButtons) break;
      Pad* p = padById(e.pad);
      if (!p) break;
      // Held state is kept per pad, but padDown_ and padUp_ are shared by all pads. The same
      // button pressed on a second pad therefore makes a new down edge while the first pad still
      // holds it.
      bool& held = p->held[static_cast<size_t>(e.index)];
      if (e.down && !held) padDown_[static_cast<size_t>(e.index)] = true;
      if (!e.down && held) padUp_[static_cast<size_t>(e.index)] = true;
      held = e.down;
      break;
    }
    case InputEvent::Kind::PadConnect:
      // Acts for the script's pad alone. SDL pads come and go in translateSdl, which handles them
      // without such an event.
      if (e.pad < 0) {
        scriptPad_.name = e.name;
        scriptPadConnected_ = true;
      }
      break;
    case InputEvent::Kind::PadDisconnect:
      if (e.pad < 0) {
        // Buttons still held get their up edge before the pad is wiped, so code waiting for a
        // release sees one.
        for (size_t b = 0; b < scriptPad_.held.size(); ++b)
          if (scriptPad_.held[b]) padUp_[b] = true;
        scriptPad_ = Pad{};
        scriptPadConnected_ = false;
      }
      break;
    case InputEvent::Kind::Text:
      typed_ += e.name;
      break;
  }
}

// Used for both the real mouse and the finger that plays it. A repeated state is ignored, so each
// edge stands for a real change.
void Input::applyMouseButton(int b, bool down, bool fromTouch, std::vector<InputEvent>& carry) {
  if (b < 0 || b >= kMouseButtons) return;
  auto i = static_cast<size_t>(b);
  if (down == mouseHeld_[i]) return;
  mouseHeld_[i] = down;
  (down ? mouseDown_ : mouseUp_)[i] = true;
  // Breaks the circle: a press that came from a finger must not create another finger, which would
  // press the button again.
  if (fromTouch || !simulateMouseWithTouches) return;
  if (b == 1) {
    rightButtonTouches(down, carry);
    return;
  }
  // Only the left and right buttons stand in for fingers; the others stop after their own state is
  // set.
  if (b != 0) return;
  // The left button stands in for a finger.
  InputEvent t;
  t.kind = InputEvent::Kind::Touch;
  t.pos = mousePos_;
  if (down) {
    mouseTouchId_ = freeFingerId();
    t.index = mouseTouchId_;
    t.phase = TouchPhase::Began;
  } else {
    // There is no finger to lift if, say, simulateMouseWithTouches was off when the button went
    // down.
    if (mouseTouchId_ < 0) return;
    // mouseTouchId_ is not cleared here, because applyTouch may hold the lift over to the next
    // frame. newFrame clears it once the touch has left the list.
    t.index = mouseTouchId_;
    t.phase = TouchPhase::Ended;
  }
  t.fromTouch = true;  // marks it as the mouse's own finger
  applyTouch(t, carry);
}

// The right button held stands in for two fingers at the pointer, so a desktop player can give
// what asks for a two-finger touch (they move together: no pinch).
void Input::rightButtonTouches(bool down, std::vector<InputEvent>& carry) {
  InputEvent t;
  t.kind = InputEvent::Kind::Touch;
  t.pos = mousePos_;
  t.fromTouch = true;  // the mouse's own fingers: they play no mouse button
  // The ids are taken by reference, so a press stores the new finger in the field and the release
  // finds it there.
  for (int& id : rightTouchIds_) {
    if (down) {
      if (id >= 0) continue;
      // applyTouch adds the first finger to touches_ before the loop comes round, so the second
      // gets another id: 0 and 1 with no other touch, or 1 and 2 while the left button holds
      // finger 0.
      id = freeFingerId();
      t.index = id;
      t.phase = TouchPhase::Began;
    } else {
      if (id < 0) continue;
      t.index = id;
      t.phase = TouchPhase::Ended;
    }
    applyTouch(t, carry);
  }
}

// Moves one finger through its phases, then lets the first real finger drive the mouse. Each touch
// must show Began for a whole frame and its end for another, so events that would cut a phase
// short go to carry. A finger that taps within frame 10 shows Began in frame 10 and Ended in frame
// 11, and is removed in frame 12.
void Input::applyTouch(const InputEvent& e, std::vector<InputEvent>& carry) {
  Touch* t = touchById(e.index);
  // A position with NaN in it marks a lift that gives no place; the touch then ends where it last
  // was.
  const bool keepPos = std::isnan(e.pos.x) || std::isnan(e.pos.y);
  const bool mouseFinger = e.fromTouch || (t && t->fromMouse);
  switch (e.phase) {
    case TouchPhase::Began:
      if (t) {
        // A finger lifted and put down again within one frame shows as two frames.
        if (isEnded(t->phase))
          carry.push_back(e);
        else
          warnOnce(fmt::format("input: touch {} began while already down; ignored", e.index));
        return;
      }
      touches_.push_back(Touch{e.index, e.pos, Vec2(0), TouchPhase::Began, e.fromTouch});
      // Fetched after the push, since growing the vector may have moved its elements. The code
      // after the switch relies on t being set.
      t = &touches_.back();
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // An event for an unknown finger is warned about, while one for a finger that has already
      // ended this frame is dropped quietly.
      if (!t || isEnded(t->phase)) {
        if (!t)
          warnOnce(fmt::format("input: touch {} {} without a touch down; ignored", e.index, touchPhaseName(e.phase)));
        return;
      }
      // newFrame has already made resting touches Stationary, and an earlier move this frame
      // should keep its Moved phase.
      if (e.phase == TouchPhase::Stationary) return;
      if (t->phase == TouchPhase::Began) {  // every touch shows Began for one whole frame
        carry.push_back(e);
        return;
      }
      // Adds up when several moves arrive in one frame, so deltaPosition is the whole way since
      // the last frame.
      t->deltaPosition += e.pos - t->position;
      t->position = e.pos;
      t->phase = TouchPhase::Moved;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t || isEnded(t->phase)) {
        if (!t)
          warnOnce(fmt::format("input: touch {} {} without a touch down; ignored", e.index, touchPhaseName(e.phase)));
        return;
      }
      // Moves held over before this lift sit ahead of it in carry, so next frame the finger first
      // travels to its last place and then ends there.
      if (t->phase == TouchPhase::Began) {
        carry.push_back(e);
        return;
      }
      if (!keepPos) {
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
      }
      t->phase = e.phase;
      break;
  }
  // Fingers made by the mouse stop here; the mouse state that they stem from is already set.
  if (mouseFinger || !simulateMouseWithTouches) return;
  // The first finger plays mouse button 0, as on a phone.
  if (t->phase == TouchPhase::Began && primaryFinger_ < 0 && !mouseHeld_[0]) {
    primaryFinger_ = t->fingerId;
    mouseDelta_ += t->position - mousePos_;
    mousePos_ = t->position;
    // The pointer is moved before the press, so code reacting to the press finds it at the finger.
    // The true argument keeps applyMouseButton from making another finger.
    applyMouseButton(0, true, true, carry);
  } else if (t->fingerId == primaryFinger_) {
    // Just the finger that claimed the button moves the pointer. Others are ignored, and one still
    // down when it lifts does not take over, because a claim is made at Began.
    mouseDelta_ += t->position - mousePos_;
    mousePos_ = t->position;
    if (isEnded(t->phase)) {
      applyMouseButton(0, false, true, carry);
      primaryFinger_ = -1;
    }
  }
}

// Lets go of keys, buttons and sticks without making up edges, so getKeyUp and its like report
// nothing for them. Touches are left as they are. A stick reads 0 until its pad sends another
// motion event.
void Input::resetInputAxes() {
  keysHeld_.clear();
  mouseHeld_.fill(false);
  for (auto& p : pads_) {
    p.held.fill(false);
    p.axes.fill(0);
  }
  scriptPad_.held.fill(false);
  scriptAxes_.clear();
  for (auto& [n, a] : axes_) a.value = 0;
}

// ---------------------------------------------------------------- axes and buttons

float Input::keyAxisRaw(const AxisDef& a, const std::unordered_set<std::string>& keys) const {
  // An empty name means that no key is bound there.
  auto held = [&](const std::string& k) { return !k.empty() && keys.count(k) > 0; };
  float v = 0;
  // The main and the alternative key for one side count once together: "right" and "d" give 1, not
  // 2. Opposite sides held together cancel to 0.
  if (held(a.pos) || held(a.altPos)) v += 1;
  if (held(a.neg) || held(a.altNeg)) v -= 1;
  return v;
}

// Combines all pads into one value. The D-pad axes are built from the held buttons and include the
// script's pad. The sticks read the SDL pads alone, since a script sets its axes by name in
// scriptAxes_.
float Input::padAxisValue(int axis) const {
  if (axis == DPadX || axis == DPadY) {
    bool up = false, down = false, left = false, right = false;
    auto scan = [&](const Pad& p) {
      up = up || p.held[11];
      down = down || p.held[12];
      left = left || p.held[13];
      right = right || p.held[14];
    };
    for (const auto& p : pads_) scan(p);
    scan(scriptPad_);
    if (axis == DPadX) return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
  }
  float v = 0;
  // The dead zone is applied to each pad before comparing, so the strongest stick wins and resting
  // ones add nothing.
  for (const auto& p : pads_) v = larger(v, deadZone(p.axes[static_cast<size_t>(axis)]));
  return v;
}

void Input::updateAxes(float dt) {
  for (auto& [name, a] : axes_) {
    // Axes without keys, such as the mouse ones, have nothing to smooth.
    if (a.neg.empty() && a.pos.empty()) continue;
    float target = keyAxisRaw(a, keysHeld_);
    if (target != 0) {
      // On a reversal the old side is dropped at once: at -0.4 with the right key held, the value
      // goes to 0 and then up one step in the same frame.
      if (a.value != 0 && (a.value > 0) != (target > 0)) a.value = 0;  // snap through zero
      a.value = math::moveTowards(a.value, target, kSensitivity * dt);
    } else {
      a.value = math::moveTowards(a.value, 0.0f, kGravity * dt);
    }
  }
}

// Null for an unknown name, which the getters turn into 0.
const Input::AxisDef* Input::axisDef(const std::string& name) const {
  auto it = axes_.find(name);
  if (it != axes_.end()) return &it->second;
  warnOnce("input: no axis named \"" + name + "\"");
  return nullptr;
}

const Input::ButtonDef* Input::buttonDef(const std::string& name) const {
  auto it = buttons_.find(name);
  if (it != buttons_.end()) return &it->second;
  warnOnce("input: no button named \"" + name + "\"");
  return nullptr;
}

// Remembers the full text, so a getter asked for the same wrong name every frame logs it once,
// while another name gets its own warning.
void Input::warnOnce(const std::string& what) const {
  if (warned_.insert(what).second) (engine_ ? engine_->log() : logger()).warn(what);
}

// Gives -1, 0 or 1 from the keys that went down this frame, ignoring those held from before.
float Input::getAxisKeysDown(const std::string& name) const {
  const AxisDef* a = axisDef(name);
  return a ? keyAxisRaw(*a, keysDown_) : 0;
}

// The sources compete and are not added: a held "d" (1) and a stick at -0.5 give 1. Keys count in
// full at once, without the smoothing of getAxis.
float Input::getAxisRaw(const std::string& name) const {
  const AxisDef* a = axisDef(name);
  if (!a) return 0;
  float v = keyAxisRaw(*a, keysHeld_);
  if (a->padAxis >= 0) v = larger(v, padAxisValue(a->padAxis));
  // Mouse movement is taken per frame and is not limited to 1: 30 units of travel read as 3.
  if (a->mouse == 0) v = larger(v, mouseDelta_.x * 0.1f);
  if (a->mouse == 1) v = larger(v, mouseDelta_.y * 0.1f);
  if (a->mouse == 2) v = larger(v, scroll_.y * 0.1f);
  auto s = scriptAxes_.find(name);
  if (s != scriptAxes_.end()) v = larger(v, s->second);
  return v;
}

float Input::getAxis(const std::string& name) const {
  const AxisDef* a = axisDef(name);
  if (!a) return 0;
  // Only the key part is smoothed, by updateAxes. Pads, mouse and script are merged in as they
  // stand, so they act without a ramp.
  float v = a->value;
  if (a->padAxis >= 0) v = larger(v, padAxisValue(a->padAxis));
  if (a->mouse == 0) v = larger(v, mouseDelta_.x * 0.1f);
  if (a->mouse == 1) v = larger(v, mouseDelta_.y * 0.1f);
  if (a->mouse == 2) v = larger(v, scroll_.y * 0.1f);
  auto s = scriptAxes_.find(name);
  if (s != scriptAxes_.end()) v = larger(v, s->second);
  return v;
}

bool Input::getMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[static_cast<size_t>(b)]; }
bool Input::getMouseButtonDown(int b) const {
  return b >= 0 && b < kMouseButtons && mouseDown_[static_cast<size_t>(b)];
}
bool Input::getMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[static_cast<size_t>(b)]; }

// True if any pad, the script's included, holds the button; a number out of range is simply not
// held.
bool Input::getJoystickButton(int n) const {
  if (n < 0 || n >= kPadButtons) return false;
  auto i = static_cast<size_t>(n);
  if (scriptPad_.held[i]) return true;
  for (const auto& p : pads_)
    if (p.held[i]) return true;
  return false;
}
bool Input::getJoystickButtonDown(int n) const { return n >= 0 && n < kPadButtons && padDown_[static_cast<size_t>(n)]; }
bool Input::getJoystickButtonUp(int n) const { return n >= 0 && n < kPadButtons && padUp_[static_cast<size_t>(n)]; }

// SDL pads in the order they were opened, with the script's pad last while it is connected.
std::vector<std::string> Input::getJoystickNames() const {
  std::vector<std::string> names;
  for (const auto& p : pads_) names.push_back(p.name);
  if (scriptPadConnected_) names.push_back(scriptPad_.name);
  return names;
}

namespace {
// "mouse 2" -> 2, "joystick button 7" -> 7; -1 otherwise. The prefix is a view: "joystick
// button " is too long for a string's own buffer, and key checks run every frame.
int numberAfter(const std::string& name, std::string_view prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return -1;
  int n = -1;
  // A rest that does not parse as a number gives -1, and the callers then look up the whole name
  // as a key.
  return format::parseInt(name.substr(prefix.size()), n) ? n : -1;
}
}  // namespace

// Names are matched in lower case, as apply stores them. "mouse N" and "joystick button N" are
// sent to those devices, so one function serves all three kinds; getKeyDown and getKeyUp do the
// same with the edges.
bool Input::getKey(const std::string& rawName) const {
  std::string name = format::toLower(rawName);
  if (int m = numberAfter(name, "mouse "); m >= 0) return getMouseButton(m);
  if (int j = numberAfter(name, "joystick button "); j >= 0) return getJoystickButton(j);
  return keysHeld_.count(name) > 0;
}
bool Input::getKeyDown(const std::string& rawName) const {
  std::string name = format::toLower(rawName);
  if (int m = numberAfter(name, "mouse "); m >= 0) return getMouseButtonDown(m);
  if (int j = numberAfter(name, "joystick button "); j >= 0) return getJoystickButtonDown(j);
  return keysDown_.count(name) > 0;
}
bool Input::getKeyUp(const std::string& rawName) const {
  std::string name = format::toLower(rawName);
  if (int m = numberAfter(name, "mouse "); m >= 0) return getMouseButtonUp(m);
  if (int j = numberAfter(name, "joystick button "); j >= 0) return getJoystickButtonUp(j);
  return keysUp_.count(name) > 0;
}

// Counts mouse and pad buttons as keys, but no sticks or axes. A finger counts when it plays the
// left button.
bool Input::anyKey() const {
  if (!keysHeld_.empty()) return true;
  for (int b = 0; b < kMouseButtons; ++b)
    if (getMouseButton(b)) return true;
  for (int n = 0; n < kPadButtons; ++n)
    if (getJoystickButton(n)) return true;
  return false;
}

bool Input::anyKeyDown() const {
  if (!keysDown_.empty()) return true;
  for (int b = 0; b < kMouseButtons; ++b)
    if (mouseDown_[static_cast<size_t>(b)]) return true;
  for (int n = 0; n < kPadButtons; ++n)
    if (padDown_[static_cast<size_t>(n)]) return true;
  return false;
}

// A virtual button is held, pressed or released when any of its keys, its mouse button or its
// pad button is.
template <class Def, class KeySet, class Mouse, class Pad>
static bool buttonState(const Def* d, const KeySet& keys, Mouse mouse, Pad pad) {
  // buttonDef gives null for an unknown name and has already warned about it.
  if (!d) return false;
  for (const auto& k : d->keys)
    if (keys.count(k)) return true;
  // A mouse or pad number of -1 means that none is bound.
  return (d->mouse >= 0 && mouse(d->mouse)) || (d->pad >= 0 && pad(d->pad));
}

bool Input::getButton(const std::string& name) const {
  return buttonState(
      buttonDef(name), keysHeld_, [this](int b) { return getMouseButton(b); },
      [this](int b) { return getJoystickButton(b); });
}
// Each bound input makes its own edge, so pressing "enter" while "return" is held reports "Submit"
// as down again.
bool Input::getButtonDown(const std::string& name) const {
  return buttonState(
      buttonDef(name), keysDown_, [this](int b) { return getMouseButtonDown(b); },
      [this](int b) { return getJoystickButtonDown(b); });
}
bool Input::getButtonUp(const std::string& name) const {
  return buttonState(
      buttonDef(name), keysUp_, [this](int b) { return getMouseButtonUp(b); },
      [this](int b) { return getJoystickButtonUp(b); });
}

// The argument is a place in the list, not a finger id. Places shift when ended touches are
// dropped, so follow a finger across frames by its fingerId.
Touch Input::touch(int i) const {
  if (i < 0 || i >= touchCount()) {
    warnOnce(fmt::format("input: touch index {} out of range", i));
    return Touch{};
  }
  return touches_[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- SDL

void Input::handleSdlEvent(const void* ev) {
  if (!ev) return;
  // For a host that polls SDL itself and passes the events on. They are applied at once, and the
  // edges they set last until the next beginFrame clears them.
  std::vector<InputEvent> events;
  translateSdl(ev, events);
  std::vector<InputEvent> carry;
  for (const auto& e : events) apply(e, carry);
  // Appended, not assigned, because earlier calls since the last frame may have left events
  // waiting there.
  for (auto& c : carry) carried_.push_back(std::move(c));
}

void Input::pumpSdl(Engine& engine, std::vector<InputEvent>& out) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) engine.requestQuit();
    translateSdl(&ev, out);
  }
}

// Input events are only queued in out, but window and controller changes act at once. A queued
// button of a pad unplugged in the same batch therefore finds no pad in padById and is dropped.
void Input::translateSdl(const void* raw, std::vector<InputEvent>& out) {
  const SDL_Event& ev = *static_cast<const SDL_Event*>(raw);
  // SDL measures y from the top of the window and this class from the bottom, so positions need
  // the height: y 100 in a window 600 high becomes 500. screenHeight_ serves when the window is
  // unknown or has no height.
  auto windowHeight = [&](uint32_t windowId) {
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
      int ww = 0, hh = 0;
      SDL_GetWindowSize(w, &ww, &hh);
      if (hh > 0) return static_cast<float>(hh);
    }
    return screenHeight_;
  };
  InputEvent e;
  switch (ev.type) {
    case SDL_QUIT:
      if (engine_) engine_->requestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && engine_) {
        if (Application* app = engine_->service<Application>()) app->screenResized(ev.window.data1, ev.window.data2);
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        resetInputAxes();  // keys released while away never send their up
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system's key repeats are not presses; a held key is already known from its first down.
      if (ev.key.repeat) break;
      e.kind = InputEvent::Kind::Key;
      e.down = ev.type == SDL_KEYDOWN;
      e.name = keyNameOf(ev.key.keysym.sym);
      if (!e.name.empty()) out.push_back(e);
      break;
    case SDL_TEXTINPUT:
      e.kind = InputEvent::Kind::Text;
      e.name = ev.text.text;
      out.push_back(e);
      break;
    case SDL_MOUSEMOTION:
      // Drops mouse events that SDL makes out of touches, since the finger events produce the
      // pointer here.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      e.kind = InputEvent::Kind::MouseMove;
      e.pos = {static_cast<float>(ev.motion.x), windowHeight(ev.motion.windowID) - static_cast<float>(ev.motion.y)};
      out.push_back(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      int b = mouseButtonOf(ev.button.button);
      if (b < 0) break;
      InputEvent move;
      move.kind = InputEvent::Kind::MouseMove;
      move.pos = {static_cast<float>(ev.button.x), windowHeight(ev.button.windowID) - static_cast<float>(ev.button.y)};
      out.push_back(move);
      e.kind = InputEvent::Kind::MouseButton;
      e.index = b;
      e.down = ev.type == SDL_MOUSEBUTTONDOWN;
      out.push_back(e);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      e.kind = InputEvent::Kind::MouseScroll;
      e.pos = {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
      // With flipped scrolling SDL reports the opposite sign; this turns it back so that a
      // direction means the same everywhere.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.pos = -e.pos;
      out.push_back(e);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      float w = 0, h = screenHeight_;
      if (SDL_Window* win = SDL_GetWindowFromID(ev.tfinger.windowID)) {
        int ww = 0, hh = 0;
        SDL_GetWindowSize(win, &ww, &hh);
        w = static_cast<float>(ww);
        h = static_cast<float>(hh);
      } else if (engine_) {
        if (Application* app = engine_->service<Application>()) {
          w = static_cast<float>(app->screenWidth());
          h = static_cast<float>(app->screenHeight());
        }
      }
      e.kind = InputEvent::Kind::Touch;
      // SDL gives finger positions as fractions of the window: (0.25, 0.25) in 800 by 600 becomes
      // (200, 450), with y turned to count from the bottom.
      e.pos = {ev.tfinger.x * w, (1.0f - ev.tfinger.y) * h};
      auto key = static_cast<int64_t>(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) {
        // Our finger ids are small: the lowest not in use, counting fingers already mapped.
        int id = 0;
        // The map has to be checked as well as touches_: when two fingers land in one batch, the
        // first is mapped but still queued, so touches_ alone would give both the same id.
        for (;; ++id) {
          bool used = touchById(id) != nullptr;
          for (auto& [k, v] : sdlFingers_) used = used || v == id;
          if (!used) break;
        }
        sdlFingers_[key] = id;
        e.index = id;
        e.phase = TouchPhase::Began;
      } else {
        auto it = sdlFingers_.find(key);
        // A move or lift of a finger whose start was never seen has no id here and is dropped.
        if (it == sdlFingers_.end()) break;
        e.index = it->second;
        e.phase = ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        if (ev.type == SDL_FINGERUP) sdlFingers_.erase(it);
      }
      out.push_back(e);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
      if (!gc) {
        logger().warn(std::string("input: cannot open game controller: ") + SDL_GetError());
        break;
      }
      // For an added device SDL's which is a device index, but later events name the pad by its
      // instance id, so that is what gets stored.
      int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      // The test for a negative id is needed because padById answers those with the script's pad.
      if (padById(id) && id >= 0) {
        SDL_GameControllerClose(gc);  // already open (SDL reports pads present at start once more)
        break;
      }
      Pad p;
      p.id = id;
      p.controller = gc;
      const char* n = SDL_GameControllerName(gc);
      p.name = n ? n : "Game Controller";
      logger().info("input: pad connected: " + p.name);
      pads_.push_back(p);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->id != ev.cdevice.which) continue;
        // This runs after newFrame when beginFrame polls, so the up edges made here are seen in
        // the current frame.
        for (size_t b = 0; b < it->held.size(); ++b)
          if (it->held[b]) padUp_[b] = true;
        logger().info("input: pad disconnected: " + it->name);
        if (it->controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
        // Erasing invalidates the iterator, so the loop must be left right away.
        pads_.erase(it);
        break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int b = padButtonOf(ev.cbutton.button);
      if (b < 0) break;
      e.kind = InputEvent::Kind::PadButton;
      e.pad = ev.cbutton.which;
      e.index = b;
      e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      out.push_back(e);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      e.kind = InputEvent::Kind::Axis;
      e.pad = ev.caxis.which;
      e.index = ev.caxis.axis;
      // Brings SDL's 16-bit value to about -1 to 1; apply does the exact clamping, and the dead
      // zone waits until the axis is read.
      e.value = static_cast<float>(ev.caxis.value) / 32767.0f;
      out.push_back(e);
      break;
    default:
      break;
  }
}

}  // namespace tv
