/*
 * Turns touches, mouse, keys, pads and the on-screen stick into a move target for the avatar, and
 * runs the rewind, the slow motion on detection and the level restart. update gathers input and
 * detection, lateUpdate then casts a held touch onto the floor and charges the rewind meter, and
 * fixedUpdate records the avatar's pose. A rewind freezes time and lets two sliders pick frames,
 * one for the avatar and one for the world, until ExitRecall hands control back. The recalling
 * flag ties these together: while it is set, recording and detection stand still.
 */
#include "core/Input_script.h"

#include <algorithm>
#include <cmath>

#include "core/Ambience_B.h"
#include "core/AudioScript.h"
#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/Joystick.h"
#include "core/LocalizationJSONParser.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "core/doorScript.h"
#include "core/introTimer.h"
#include "effects/CirclingTovikas_folder_script.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "hacking/hackButton.h"
#include "opposition/HackableMonolith.h"
#include "opposition/WheelyBoss_script.h"
#include "opposition/dummyPlayer_script.h"
#include "ui/Gameplay_UI_script.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(Input_script) {
  r.field("layerMask", &Input_script::layerMask);
  r.field("targetGraphic", &Input_script::targetGraphic);
  r.field("targetGraphicOffset", &Input_script::targetGraphicOffset);
  r.field("recallColor_charging", &Input_script::recallColor_charging);
  r.field("recallColor_ready", &Input_script::recallColor_ready);
  r.field("numberOfGhostTrailDots", &Input_script::numberOfGhostTrailDots);
  r.field("recallMeterThreshold", &Input_script::recallMeterThreshold);
  // Sprites by resource path.
  auto sprite = [](std::shared_ptr<tv::Sprite> Input_script::*member) {
    // Returns false for a value that is not a string or when there is no engine. A path that finds
    // no sprite is reported but still counts as handled, leaving the member null.
    return [member](Input_script& in, const tv::Json& j, tv::BindContext& ctx) {
      if (!j.is_string() || !ctx.engine) return false;
      in.*member = tv::Sprite::load(ctx.engine->resources(), j.get<std::string>());
      if (!(in.*member)) ctx.report("no sprite \"" + j.get<std::string>() + "\"");
      return true;
    };
  };
  r.custom("rewind_sprite", sprite(&Input_script::rewind_sprite));
  r.custom("play_sprite", sprite(&Input_script::play_sprite));
}

namespace {
// Gathers the components that exist at the time of the call; objects created later are missing
// from the list until it is built again.
template <class T>
std::vector<tv::Ref<T>> collectAll(tv::Engine& e) {
  std::vector<tv::Ref<T>> out;
  for (T* c : e.findObjectsOfType<T>()) out.emplace_back(c);
  return out;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void Input_script::awake() {
  tv::Engine& e = engine();
  if (!targetGraphic.empty()) {
    // The marker becomes a sibling of this object, so it does not move along with the camera.
    targetGraphicObj = e.instantiate(targetGraphic, transform()->parent());
    if (!targetGraphicObj) e.log().warn("Input_script: no target marker template \"" + targetGraphic + "\"");
  }
  dreamMode = tv::format::contains(gameObject()->name, "Dream");
  // Levels count from one below the build index: the scene with index 3 is level 2.
  if (tv::Scene* s = e.scenes().activeScene()) level = s->buildIndex - 1;

  if (tv::GameObject* ui = e.findWithTag("UI")) ui_script = ui->getComponent<UI_script>();
  if (tv::GameObject* slow = e.find("Slowmo_timer")) slowmo_timer_img_comp = slow->getComponent<tv::Image>();
  if (tv::GameObject* console = e.find("OnDeviceConsole")) {
    // The text is fetched before the console is hidden; echoPadButtons goes on writing into it
    // either way.
    onDeviceConsole_textComp = console->getComponent<tv::Text>();
    console->setActive(false);
  }
  hud.Find();
  if (tv::GameObject* audio = e.findWithTag("AudioFolder")) {
    audio_script = audio->getComponent<AudioScript>();
    ambience_script = audio->getComponent<Ambience_B>();
  }
  rewind_ghost_obj = e.findWithTag("Past");
  rewind_ghost_obj_2 = e.findWithTag("Past2");
  if (rewind_ghost_obj) rewind_ghost_obj->setActive(false);
  if (rewind_ghost_obj_2) rewind_ghost_obj_2->setActive(false);

  hackButton_obj = e.findWithTag("hackButton");
  // Found here so that start can place the button and RecheckGameplayButton can add it to the
  // button lists.
  if (hackButton_obj) hackButton_script = hackButton_obj->getComponent<hackButton>();

  roster.Collect(e);
}

void Input_script::registeredParticipants(std::vector<RewindParticipant*>& out) const {
  // Appends to out without clearing it, and skips whatever is not set or no longer alive.
  if (boss_script) out.push_back(boss_script.get());
  for (HackableMonolith* p : tv::alive(monolith_scripts)) out.push_back(p);
  if (introTimerScript) out.push_back(introTimerScript.get());
  if (circling_tovikas_script) out.push_back(circling_tovikas_script.get());
}

void Input_script::start() {
  tv::Engine& e = engine();
  player = e.findWithTag("Player");
  if (player) {
    // These stay empty when no object is tagged Player, so the methods below test each one before
    // use.
    player_script = player->getComponent<CubeMover>();
    skill_script = player->getComponent<PlayerSkills>();
    player_col = player->getComponent<tv::CapsuleCollider>();
    playerAgent = player->getComponent<tv::NavMeshAgent>();
  } else {
    e.log().warn("Input_script: no object tagged Player");
  }
  cam = getComponent<tv::Camera>();
  camControl = getComponent<CameraControl>();
  lensAberr = getComponent<tv::LensAberrationEffect>();
  noiseAndScratches = getComponent<tv::NoiseAndScratchesEffect>();
  glitchEffect_comp = getComponent<GlitchEffect>();
  bloom_opt = getComponent<tv::BloomEffect>();

  e.log().info("graphics level: " + std::to_string(PrefKeys::lowPowerMode.get(e.prefs())));
  // A stored 0 means time slows by itself when the avatar is seen; any other value turns that off
  // and hides its meter.
  autoSlowMo = PrefKeys::slowmo.get(e.prefs()) == 0;
  if (!autoSlowMo && slowmo_timer_img_comp) slowmo_timer_img_comp->setEnabled(false);
  if (tv::Application* app = e.service<tv::Application>()) {
    // Phones are asked for 30 frames per second, other machines for 60. Steps eased by a fixed
    // share per frame, such as the slow motion, therefore take longer in real time on a phone.
    app->targetFrameRate = app->isMobile() ? 30 : 60;
    // The stored graphics level picks the picture's cost (1: low); never stored, the machine's own
    // level stands (the low one without a GPU).
    if (PrefKeys::lowPowerMode.exists(e.prefs()))
      app->setQualityLevel(
          PrefKeys::lowPowerMode.get(e.prefs()) == 1 ? 0 : static_cast<int>(app->qualityNames().size()) - 1);
  }
  // Sixty fixed steps per second, which is also how often fixedUpdate adds a sample to the
  // avatar's history.
  e.time().setFixedDeltaTime(0.016666668f);

  lowPowerMode = false;
  if (auto* vignette = getComponent<tv::VignetteEffect>()) vignette->setEnabled(false);
  if (lensAberr) lensAberr->setEnabled(false);
  if (isMobile())
    if (auto* curves = getComponent<tv::ColorCurvesEffect>()) curves->setEnabled(false);

  if (targetGraphicObj) {
    if (player) targetGraphicObj->transform().setPosition(player->transform().position() - tv::Vec3(0, 0.57f, 0));
    if (targetGraphicObj->transform().childCount() > 0)
      targetGraphicImg = targetGraphicObj->transform().child(0)->gameObject();
  }

  // Pads are looked for only here, so one plugged in later does not set joystickConnected.
  if (tv::Input* in = e.service<tv::Input>()) {
    auto pads = in->getJoystickNames();
    if (!pads.empty()) {
      e.log().info(pads.front());
      mouseMode = false;
      joystickConnected = true;
    }
  }
  if (RewindButton_Comp) RewindButton_Comp->interactable = true;
  // Has to follow the pad check, because a connected pad decides whether the on-screen stick is
  // created or removed.
  Set_Joystick_OR_Tap();

  // The rewind and hack buttons sit in the bottom-right corner, one above the other.
  auto corner = [](tv::GameObject* go, tv::Vec2 pos) {
    if (auto* rt = go ? go->getComponent<tv::RectTransform>() : nullptr) {
      rt->anchorMin = rt->anchorMax = tv::Vec2(1, 0);
      rt->setAnchoredPosition(pos);
    }
  };
  corner(Rewind_obj.get(), tv::Vec2(-88, 270));
  corner(hackButton_obj.get(), tv::Vec2(-88, 90));

  RecheckGameplayButton();
  SetAudioSources();

  tv::Scene* active = e.scenes().activeScene();
  const bool memory = active && tv::format::contains(active->name, "memory");
  // Turns stick and key input into world directions. With the 45 degree turn, pushing straight up,
  // (0, 0, 1), moves the avatar along (0.71, 0, 0.71); in memory scenes input and world axes
  // agree.
  controllerOffsetQ = tv::math::euler(0, memory ? 0.0f : 45.0f, 0);

  hud.SetUpRewindDisplay();
  // Fills the history with the current pose, so a rewind before enough steps were recorded finds
  // valid frames.
  ResetPastFrames();
  if (tv::GameObject* num = e.find("RecallMeterNum")) {
    recallMeterNum_rectTrans = num->getComponent<tv::RectTransform>();
    recallMeterNum_text = num->getComponent<tv::Text>();
  }
}

// ---------------------------------------------------------------------------------------------
// Frame work

void Input_script::update() {
  tv::Engine& e = engine();
  tv::Time& t = e.time();
  // Read anew each frame, so a change in the skill takes effect on the meter at once.
  recallChargeTime = PlayerSkills::RewindChargeTime();

  // Touch results last for one frame: cleared here, filled by scanTouches and used in lateUpdate.
  touchCount = 0;
  touchPoint = tv::Vec2(0);
  touching = false;

  tv::Input* in = e.service<tv::Input>();
  // With time stopped, by a pause or a rewind, neither detection nor touches are handled.
  if (t.timeScale() > 0) {
    if (!recalling) detectionStep();
    UIhovering = false;
    scanTouches();
  }

  steerFromKeysAndPad();
  // Comes after the detection step so that a finished level runs at full speed even if that step
  // has just slowed time.
  if (levelEnded) t.setTimeScale(1);
  spinMarker();
  hud.DrawGhosts();
  glideAudioPitch();
  hud.DrawMeter();
  // lateUpdate and the hacked recharge may push the meter past 1; it is trimmed here before the
  // rewind key is read.
  recallMeter = tv::math::clamp(recallMeter, 0, 1);

  // The rewind key starts a rewind, or ends one.
  if (in && in->getButtonDown("Fire3")) Listen_RecallButton();
}

bool Input_script::isMobile() const {
  tv::Application* app = engine().service<tv::Application>();
  return app && app->isMobile();
}

void Input_script::showMarker(bool on) {
  // Calls setActive only on a real change, since several steering paths ask for the same state
  // every frame.
  if (targetGraphicObj && targetGraphicObj->activeSelf() != on) targetGraphicObj->setActive(on);
}

void Input_script::detectionStep() {
  tv::Engine& e = engine();
  // Placed before the early return so that button presses are still echoed while the mini-game is
  // open.
  echoPadButtons();
  // The grid mini-game holds the level frozen under it; a rewind would thaw it and draw the
  // sliders over the board.
  if (e.scenes().isLoaded("InfoTerminal")) return;
  CubeMover* avatar = player_script.get();
  const bool alive = avatar && avatar->alive;
  tv::LensAberrationEffect* lens = lensAberr.get();
  // Each sighting flashes the lens; the flash fades on game time.
  if (avatar && avatar->detected) {
    if (lens) lens->chromaticAmount = -50;
    lensAberrTimer = 0;
    if (doorScript_component && alive) doorScript_component->undetected = false;
  } else {
    // The flash climbs from -50 to 0 at 30 per second of game time, about 1.7 s at full speed and
    // longer in slow motion. The timer beside it runs on real time.
    if (lens) lens->chromaticAmount += e.time().deltaTime() * 30;
    lensAberrTimer += e.time().unscaledDeltaTime();
  }
  if (lens) {
    if (lensAberrTimer >= lensAberrTimerThresh)
      lens->setEnabled(false);
    else if (!lowPowerMode)
      lens->setEnabled(true);
  }

  // Seen within the last moments (real time): the avatar runs and time slows.
  bool slower = false;
  if (lensAberrTimer < slowmoTimerThresh) {
    inputScript_detected = true;
    // All of these must hold: the setting is on, this is not a dream level, some allowance is left
    // and the avatar is alive.
    slower = autoSlowMo && !dreamMode && slowmo_timer > 0 && alive;
  } else {
    inputScript_detected = false;
  }
  // While the prologue is shown, the time scale is left to others.
  if (!prologueShown) ManipulateTime(slower);

  slowmo_timer = tv::math::clamp(slowmo_timer, 0, 1);
  if (tv::Image* img = slowmo_timer_img_comp.get()) {
    img->fillAmount = slowmo_timer;
    // Fully transparent at a full allowance and opaque from 0.9 down, since (1 - 0.9) * 10 = 1.
    img->color = tv::Color(1, 1, 1, (1 - slowmo_timer) * 10);
  }
  // Keeps the fade from running past 0 into positive values.
  if (lens) lens->chromaticAmount = tv::math::clamp(lens->chromaticAmount, -50, 0);
}

void Input_script::ManipulateTime(bool slower) {
  tv::Time& t = engine().time();
  if (slower) {
    // Eased once per frame, so the approach follows the frame rate.
    const float reflex = skill_script ? skill_script->ReflexAmount() : 0.4f;
    // Each frame closes a fifth of the gap. Towards a reflex of 0.4, full speed goes 1, 0.88,
    // 0.784 and so on.
    t.setTimeScale(tv::math::lerp(t.timeScale(), reflex, 0.2f));
  } else {
    // Anything else that slowed time gives way as soon as nobody sees the avatar.
    t.setTimeScale(1);
  }
  slowmo_timer = 20;  // clamped back to a full allowance by the detection step
}

void Input_script::echoPadButtons() {
  tv::Input* in = engine().service<tv::Input>();
  tv::Text* console = onDeviceConsole_textComp.get();
  if (!in || !console) return;
  // One name is shown at a time: a higher button number replaces a lower one, and menu and
  // backspace replace both. With nothing pressed the last name stays.
  std::string shown;
  for (int b = 0; b < tv::Input::kPadButtons; ++b)
    if (in->getJoystickButton(b)) shown = std::to_string(b);
  if (in->getKey("menu")) shown = "menu";
  if (in->getKey("backspace")) shown = "backspace";
  if (!shown.empty()) console->text = shown;
}

void Input_script::scanTouches() {
  tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  // Tests active buttons only, so a hidden button does not swallow touches on the floor behind it.
  auto onButton = [this](tv::Vec2 p) {
    for (tv::RectTransform* rt : tv::alive(gameplayButtons_rect_group))
      if (rt->gameObject()->activeInHierarchy() && rt->containsScreenPoint(p)) return true;
    return false;
  };
  for (const tv::Touch& touch : in->touches()) {
    if (touch.phase == tv::TouchPhase::Began || touch.phase == tv::TouchPhase::Moved ||
        touch.phase == tv::TouchPhase::Stationary) {
      // Written anew for each touch in progress, so with several fingers UIhovering tells of the
      // last of them, and touchPoint is the last one off the buttons.
      UIhovering = onButton(touch.position);
      if (!UIhovering) {
        touchPoint = touch.position;
        touching = true;
      }
    }
    // Lifting a finger off the buttons asks for a move; lifting it on a button does not, so
    // pressing a button leaves the avatar where it is.
    if (touch.phase == tv::TouchPhase::Ended) {
      endUIHovering = onButton(touch.position);
      if (!endUIHovering) movePlayer = true;
    }
    // Counts touches in every phase, those that ended this frame included.
    ++touchCount;
  }
}

bool Input_script::playerAgentMoving() const { return player_script && player_script->AgentMoving(); }

void Input_script::spinMarker() {
  const bool moving = playerAgentMoving();
  // Turns at a steady rate while the avatar walks, then loses 30 percent per frame: -3, -2.1,
  // -1.47 and on towards rest.
  targetGraphicSpinRate = moving ? -3.0f : tv::math::lerp(targetGraphicSpinRate, 0.0f, 0.3f);
  if (targetGraphicImg) targetGraphicImg->transform().rotate(tv::Vec3(0, 0, targetGraphicSpinRate));
}

void Input_script::steerFromKeysAndPad() {
  tv::Engine& e = engine();
  tv::Input* in = e.service<tv::Input>();
  // On a phone without a pad there is nothing to read here; touches and the on-screen stick do the
  // steering.
  if (!in || !(joystickConnected || !isMobile())) return;
  const float h = in->getAxis("Horizontal");
  const float v = in->getAxis("Vertical");
  const bool keyDown = in->getKeyDown("up") || in->getKeyDown("down") || in->getKeyDown("left") ||
                       in->getKeyDown("right") || in->getJoystickButtonDown(7);
  if (keyDown || h != 0 || v != 0) {
    // Keys or a pad take over until the control setting is applied again.
    mouseMode = false;
    showMarker(false);
  }
  if (!mouseMode) {
    showMarker(false);
    // Only the direction of d sets the target, which lies one unit from the avatar however far the
    // stick is pushed. The length goes to controllerMag: a full push along one axis gives 2.
    const tv::Vec3 d = controllerOffsetQ * tv::Vec3(h, 0, v) * 2.0f;
    if (player) raycastPoint = player->transform().position() + tv::math::normalizeSafe(d);
    if (CubeMover* avatar = player_script.get()) avatar->controllerMag = tv::math::magnitude(d);
  }
  // A mouse click counts as a tap only under tap control and while time runs.
  if (in->getMouseButtonUp(0) && e.time().timeScale() > 0 && mouseMode) movePlayer = true;
}

void Input_script::lateUpdate() {
  // A finger held on the floor keeps re-targeting, so dragging steers.
  if (touching && !mobileJoystick && !UIhovering) CalcRay(tv::Vec3(touchPoint.x, touchPoint.y, 0), movePlayer);
  // Runs after CalcRay, so with the on-screen stick active its target is the one that stands.
  steerFromStick();
  chargeMeter();
}

void Input_script::steerFromStick() {
  CubeMover* avatar = player_script.get();
  // The stick's x axis is reversed before the turn into world directions. As with keys, the target
  // is renewed each frame one unit ahead of the avatar, and the push strength goes to
  // controllerMag.
  if (mobileJoystick) {
    showMarker(false);
    tv::Vec3 out = joystickOutput();
    const tv::Vec3 d = controllerOffsetQ * tv::Vec3(-out.x, 0, out.y);
    if (avatar) avatar->controllerMag = tv::math::magnitude(out);
    if (player) raycastPoint = player->transform().position() + tv::math::normalizeSafe(d);
    return;
  }
  // The marker belongs to tap control; keys and pads steer without it.
  showMarker(mouseMode);
  // Keys and pads move at the plain walking or running pace.
  if (avatar) avatar->controllerMag = 1;
}

// Without a stick component the output is zero, which reads as a stick at rest.
tv::Vec3 Input_script::joystickOutput() const { return joystick_comp ? joystick_comp->controllerOutput : tv::Vec3(0); }

void Input_script::chargeMeter() {
  tv::Engine& e = engine();
  const tv::Time& t = e.time();
  CubeMover* avatar = player_script.get();
  // The meter charges only while time runs and the avatar lives. The test on recallChargeTime also
  // guards the divisions below against zero.
  if (t.timeScale() <= 0 || !avatar || !avatar->alive || recallChargeTime <= 0) return;
  // Fills an empty meter in recallChargeTime seconds of game time: with 10 s, a frame of 0.02 s
  // adds 0.002.
  recallMeter += t.deltaTime() / recallChargeTime;
  // Being seen charges faster, on real time, so slow motion does not slow it.
  if (avatar->detected) {
    e.log().info("detected");
    // Added on top of the normal charge, so at full speed a seen avatar charges three times as
    // fast.
    recallMeter += 2 * t.unscaledDeltaTime() / recallChargeTime;
  }
}

void Input_script::fixedUpdate() {
  // Recording pauses during a rewind; otherwise new samples would push out the frames the sliders
  // are showing.
  if (!recalling) recordAvatar();
}

void Input_script::recordAvatar() {
  if (!player) return;
  // Both histories take one sample per call, so the same index means the same moment in each.
  playerPastPositions.record(player->transform().position());
  playerPastRotations.record(player->transform().eulerAngles());
}

// ---------------------------------------------------------------------------------------------
// Input

void Input_script::Set_Joystick_OR_Tap() {
  // Applies the stored control setting, where 1 is the on-screen stick and anything else is tap
  // control. It can be called again after the setting changes: an existing stick is kept, and
  // unwanted ones are destroyed.
  tv::Engine& e = engine();
  const int j = PrefKeys::joystick.get(e.prefs());
  mouseMode = (j != 1);
  mobileJoystick = (j == 1);
  auto destroySticks = [&e] {
    for (tv::GameObject* go : e.findAllWithTag("MobileJoystick")) e.destroy(go);
  };
  if (joystickConnected) {
    // A game pad steers directly; no on-screen stick.
    mobileJoystick = false;
    destroySticks();
  } else if (j == 1) {
    // Creates the stick only when none is tagged in the scene, so a repeated call does not stack a
    // second one on top.
    if (!e.findWithTag("MobileJoystick")) {
      tv::GameObject* canvas = e.instantiate("MobileSingleStickControl", transform()->parent());
      if (!canvas) {
        // Without the stick the level still plays by taps.
        e.log().error("joystick canvas: the resource MobileSingleStickControl is missing; using tap control");
        mouseMode = true;
        mobileJoystick = false;
        return;
      }
      joystickCanvas = canvas;
      if (tv::GameObject* stick = e.findWithTag("Joystick")) joystick_comp = stick->getComponent<Joystick>();
      e.log().info("joystick canvas: " + canvas->name);
    }
  } else {
    destroySticks();
  }
}

void Input_script::SetActiveMobileJoystick(bool on) {
  // Does nothing unless this script made the stick and it is in use. Hiding switches off the
  // images but keeps the objects; the stick is centred either way, so an old push does not steer
  // on.
  if (!joystickCanvas || !mobileJoystick) return;
  for (tv::Image* img : joystickCanvas->getComponentsInChildren<tv::Image>(true)) img->setEnabled(on);
  if (tv::GameObject* stick = engine().findWithTag("Joystick"))
    if (auto* j = stick->getComponent<Joystick>()) j->ResetPos();
}

void Input_script::RecheckGameplayButton() {
  // Rebuilds the lists that scanTouches tests, so it has to be called again when buttons are added
  // or removed. Buttons and rectangles match index for index; the script list gets no entry for
  // the hack button.
  gameplayButtons.clear();
  gameplay_UI_script_group.clear();
  gameplayButtons_rect_group.clear();
  for (tv::GameObject* b : engine().findAllWithTag("Button")) {
    gameplayButtons.emplace_back(b);
    gameplay_UI_script_group.emplace_back(b->getComponent<Gameplay_UI_script>());
    gameplayButtons_rect_group.emplace_back(b->getComponent<tv::RectTransform>());
  }
  // The hack button comes last.
  if (hackButton_obj) {
    gameplayButtons.push_back(hackButton_obj);
    gameplayButtons_rect_group.emplace_back(hackButton_obj->getComponent<tv::RectTransform>());
  }
}

void Input_script::IgnoreClick() {
  // Pulls the move target back to the avatar, which drops any walk still pending.
  if (player) raycastPoint = player->transform().position();
  if (targetGraphicObj && player) targetGraphicObj->transform().setPosition(player->transform().position());
}

void Input_script::ResetPositionToCurrentPos() {
  if (!player) return;
  raycastPoint = player->transform().position();
  // Raised by 0.04, as in CalcRay, so the marker lies just above the surface.
  if (targetGraphicObj) targetGraphicObj->transform().setPosition(raycastPoint + tv::Vec3(0, 0.04f, 0));
}

void Input_script::CalcRay(tv::Vec3 screenPos, bool movePlayer_arg) {
  // Once the level has ended, touches no longer move the target.
  if (levelEnded) return;
  tv::Engine& e = engine();
  // Uses the camera on this object if there is one, otherwise the scene's main camera.
  tv::Camera* camera = cam ? cam.get() : tv::Camera::main(e);
  tv::Physics* physics = e.service<tv::Physics>();
  if (!camera || !physics) return;
  tv::RaycastHit hit;
  const tv::Ray ray = camera->screenPointToRay(tv::Vec2(screenPos.x, screenPos.y));
  if (!physics->raycast(ray, 1000, static_cast<uint32_t>(layerMask), hit)) return;
  // A hit on an unwalkable plane keeps the former target instead of sending the avatar to the
  // nearest edge.
  if (!hit.gameObject || hit.gameObject->compareTag("UnwalkablePlane")) return;
  // Without a move request only dummyPoint takes the hit. The marker below reads raycastPoint, so
  // it stays on the real target.
  if (movePlayer_arg)
    raycastPoint = hit.point;
  else
    dummyPoint = hit.point;
  if (targetGraphicObj) {
    // The marker follows the move target, lying on the floor it hit.
    targetGraphicObj->transform().setPosition(tv::Vec3(raycastPoint.x, raycastPoint.y + 0.04f, raycastPoint.z));
    targetGraphicObj->transform().setEulerAngles(hit.gameObject->transform().eulerAngles() + targetGraphicOffset);
  }
}

// ---------------------------------------------------------------------------------------------
// Rewind

void Input_script::ResetPastFrames() {
  // One sample per step over the skill's rewind length, rounded down. Both histories are refilled
  // with the current pose, which erases all movement recorded so far.
  pastFrames = static_cast<int>(std::floor(PlayerSkills::RewindLength() / kStep));
  tv::Vec3 pos(0), rot(0);
  if (player) {
    pos = player->transform().position();
    rot = player->transform().eulerAngles();
  }
  playerPastPositions.reset(pastFrames, pos);
  playerPastRotations.reset(pastFrames, rot);
  roster.ResetPastFrames();
}

void Input_script::UpdateObjectArrays() { roster.Rescan(engine()); }

// Reads the slider when the HUD has one, otherwise a stored copy, so a rewind also works without
// sliders on screen.
float Input_script::AvatarSliderValue() const { return recallSlider ? recallSlider->value() : avatarSliderValue_; }
float Input_script::WorldSliderValue() const { return recallSlider2 ? recallSlider2->value() : worldSliderValue_; }
void Input_script::SetAvatarSliderValue(float v) {
  // Clamped like a slider's range, so FrameForSlider gets a value from 0 to 1 even without a
  // slider.
  avatarSliderValue_ = tv::math::clamp01(v);
  if (recallSlider) recallSlider->setValue(v);
}
void Input_script::SetWorldSliderValue(float v) {
  worldSliderValue_ = tv::math::clamp01(v);
  if (recallSlider2) recallSlider2->setValue(v);
}

void Input_script::Listen_RecallButton() {
  tv::Engine& e = engine();
  e.log().info("listening to recall button");
  if (recalling) {
    // A press that comes too soon after the start is ignored, so a double press does not end the
    // rewind at once.
    if (recallButtonTimer > kRecallExitDelay) ExitRecall(true);
    return;
  }
  // The grid mini-game holds the level frozen under it; a rewind would thaw it and draw the
  // sliders over the board.
  if (e.scenes().isLoaded("InfoTerminal")) return;
  CubeMover* avatar = player_script.get();
  const bool alive = avatar && avatar->alive;
  // A paused HUD holds the world still already; a rewind on top of it would unpause it.
  const bool paused = ui_script && ui_script->paused;
  // A rewind needs enough charge, a living avatar, no robot dance and a HUD that is not paused.
  if (recallMeter >= recallMeterThreshold && alive && !robotDanceBool && !paused) {
    recalling = true;
    e.time().setTimeScale(0);
    // Ends a routine left from an earlier rewind, so two never move the avatar at the same time.
    if (recallHandle_) stopRoutine(recallHandle_);
    recallHandle_ = startRoutine(recallRoutine());
  }
}

// Sets the scene for the rewind and then follows the sliders frame by frame. It does not clean up
// after itself: ExitRecall stops it and restores what was switched here.
tv::Routine Input_script::recallRoutine() {
  tv::Engine& e = engine();
  Local_Global_string_localize();
  if (doorScript_component) doorScript_component->noRewind = false;
  if (ambience_script) ambience_script->StopAmbience();
  if (RewindButton_img_comp) {
    RewindButton_img_comp->color = tv::Color::white();
    RewindButton_img_comp->fillAmount = 1;
  }
  hud.SetRewindIcons(play_sprite);
  recallMeter = 0;
  SetActiveMobileJoystick(false);
  hud.ShowSliders(true);
  // 1 is the present end of both sliders, so the rewind opens on the current moment.
  SetAvatarSliderValue(1);
  SetWorldSliderValue(1);
  local_recallVal = global_recallVal = 1;
  recalling = true;
  e.time().setTimeScale(0);
  showPastGhost = true;
  // Collider, avatar script and agent are off while the slider places the avatar, so none of them
  // moves it away from the recorded pose.
  if (player_col) player_col->setEnabled(false);
  if (CubeMover* avatar = player_script.get()) avatar->setEnabled(false);
  if (playerAgent) playerAgent->setEnabled(false);
  if (!lowPowerMode) setScreenEffects(true);
  roster.Begin(pastFrames - 1);
  // Starts on the frame the sliders already show, so nothing is moved until one of them changes.
  prevAvatarFrame_ = prevWorldFrame_ = FrameForSlider(1);

  while (recalling) {
    const int a = FrameForSlider(AvatarSliderValue());
    const int w = FrameForSlider(WorldSliderValue());
    // Frames are applied only when their index changes. The world goes first, then the avatar.
    if (w != prevWorldFrame_) roster.WorldFrame(w);
    if (a != prevAvatarFrame_) {
      if (player) {
        player->transform().setPosition(playerPastPositions[a]);
        player->transform().setEulerAngles(playerPastRotations[a]);
      }
      local_recallVal = AvatarSliderValue();
      roster.AvatarFrame(a);
    }
    prevAvatarFrame_ = a;
    prevWorldFrame_ = w;
    // Counted in real time, because game time stands still during a rewind.
    recallButtonTimer += e.time().unscaledDeltaTime();
    co_await tv::wait::nextFrame();
  }
}

void Input_script::ExitRecall(bool recallButton_exit) {
  tv::Engine& e = engine();
  e.log().info("exiting recall");
  recalling = false;
  // Stopped before anything is restored, so the loop cannot place the avatar once more.
  if (recallHandle_) {
    stopRoutine(recallHandle_);
    recallHandle_ = {};
  }
  if (ambience_script) ambience_script->StartAmbience();
  hud.SetRewindIcons(rewind_sprite);
  SetActiveMobileJoystick(true);

  setScreenEffects(false);
  if (player_col) player_col->setEnabled(true);
  CubeMover* avatar = player_script.get();
  if (avatar) avatar->setEnabled(true);
  // Back on where the slider left the avatar.
  if (playerAgent) playerAgent->setEnabled(true);
  // The target moves to where the avatar stands now; the old one would make it walk off as soon as
  // time runs.
  if (player) raycastPoint = player->transform().position();
  if (avatar) avatar->controllerMag = 0;
  // The agent gets the same spot as its destination, once it is enabled again, so it does not
  // resume the path it had before the rewind.
  if (playerAgent && playerAgent->isActiveAndEnabled() && player)
    playerAgent->setDestination(player->transform().position());
  if (avatar) avatar->PlayIdleAnim();
  showPastGhost = false;
  e.time().setTimeScale(1);
  if (player) raycastPoint = player->transform().position();
  hud.ShowSliders(false);

  // Has to read the sliders before they are set back to 1 below, or every rewind would look unused
  // and refill the meter. A restart passes false and sets the meter itself.
  if (recallButton_exit) {
    // A rewind that moved nothing costs nothing.
    recallMeter = (AvatarSliderValue() == 1 && WorldSliderValue() == 1) ? 1.0f : 0.0f;
  }
  SetAvatarSliderValue(1);
  SetWorldSliderValue(1);
  if (camControl) camControl->Change_FollowPlayer(true);

  roster.Exit();

  Reset_AudioSpeed();
  // Lets the exit delay of the next rewind count from zero.
  recallButtonTimer = 0;
}

void Input_script::setScreenEffects(bool on) {
  if (lensAberr) {
    lensAberr->setEnabled(on);
    // Starts at the strongest shift. detectionStep is skipped during a rewind, so the shift holds
    // until the rewind ends.
    if (on) lensAberr->chromaticAmount = -50;
  }
  if (noiseAndScratches) noiseAndScratches->setEnabled(on);
}

void Input_script::Change_RewindValues(tv::Vec3 playerStartVal, tv::Vec3 playerDestVal) {
  // Replaces the recorded path with a straight line. Index 0 gets playerDestVal and later ones
  // move towards playerStartVal without quite reaching it: with four entries the shares are 0,
  // 0.25, 0.5 and 0.75.
  const int L = playerPastPositions.length();
  for (int i = 0; i < L; ++i)
    playerPastPositions.set(i, tv::math::lerp(playerDestVal, playerStartVal, static_cast<float>(i) / L));
}

void Input_script::ChangeRecallSetting() {
  // Switches between local and global mode and loads the avatar slider with the value kept for the
  // new mode. The camera follows the player in local mode only.
  const bool wasGlobal = recallSetting_global_bool;
  recallSetting_global_bool = !recallSetting_global_bool;
  if (wasGlobal) {
    SetAvatarSliderValue(local_recallVal);
    if (camControl) camControl->Change_FollowPlayer(true);
  } else {
    SetAvatarSliderValue(global_recallVal);
    if (camControl) camControl->Change_FollowPlayer(false);
  }
}

void Input_script::RechargeRecallMeter_Hacked() {
  engine().log().info("recall hacked");
  if (recallMeterNum_rectTrans) recallMeterNum_rectTrans->transform()->setLocalScale(tv::Vec3(1.2f));
  // May go past a full meter; update trims it on the next frame.
  recallMeter += chargeAmount;
  if (recallMeterNum_text) {
    recallMeterNum_text->text = "+ 1/2";
    recallMeterNum_text->color = tv::Color::white();
  }
  recallMeterNumColor_LerpVal = 0;
}

// ---------------------------------------------------------------------------------------------
// Restart and level stepping

void Input_script::RestartLevel() {
  tv::Engine& e = engine();
  // Puts the level back in a fixed order: objects that must go before the clock, a running rewind,
  // the clock, the other objects, the avatar, and last the histories.
  if (camControl) camControl->playerAlive = true;
  if (glitchEffect_comp) glitchEffect_comp->setEnabled(false);
  roster.Restart(e, RewindCall::RestartBeforeClock);
  // A restart in the middle of a rewind first ends it, so the avatar, its collider and agent,
  // the sliders and the screen effects all come back.
  if (recalling) ExitRecall(false);
  e.time().setTimeScale(1);
  recalling = false;

  roster.Restart(e, RewindCall::Restart);
  if (tv::GameObject* decoy = e.findWithTag("dummyPlayer"))
    if (auto* d = decoy->getComponent<dummyPlayer_script>()) d->ResetPosition();

  slowmo_timer = 1;
  recallMeter = 1;
  // Brings the rewind back to local mode, which also makes the camera follow the player again.
  if (recallSetting_global_bool) ChangeRecallSetting();
  levelEnded = false;
  // The avatar goes back before IgnoreClick, which takes its position as the new move target, and
  // before the objects whose call comes after the avatar.
  if (CubeMover* avatar = player_script.get()) avatar->Reset();
  if (audio_script) audio_script->Reset();
  IgnoreClick();
  roster.Restart(e, RewindCall::RestartAfterAvatar);

  // Every history restarts from the reset state, the self-sizing ones' too, so a rewind right
  // after a restart shows no movement.
  ResetPastFrames();
  roster.RestartRefill();
}

// Starts a separate routine for each call and keeps no handle, so a burst runs for its full time.
void Input_script::StartGlitch_Coroutine(float glitchTimer) { startRoutine(glitchBurst(glitchTimer)); }

tv::Routine Input_script::glitchBurst(float glitchTimer) {
  tv::Engine& e = engine();
  float elapsed = 0;
  if (glitchEffect_comp) glitchEffect_comp->setEnabled(true);
  if (cam) cam->clearFlags = tv::CameraClearFlags::DepthOnly;
  // Stronger the longer it runs; overlapping bursts each write their own strength.
  while (elapsed < glitchTimer) {
    // The strength equals the seconds run so far: 0.5 after half a second. Both follow game time,
    // so a stopped clock holds the burst where it is.
    if (GlitchEffect* g = glitchEffect_comp.get()) g->intensity = elapsed;
    elapsed += e.time().deltaTime();
    co_await tv::wait::endOfFrame();
  }
  if (glitchEffect_comp) glitchEffect_comp->setEnabled(false);
  // The camera clears to a solid colour again once the burst is over; during it only depth was
  // cleared.
  if (cam) cam->clearFlags = tv::CameraClearFlags::SolidColor;
}

void Input_script::EnableHackButton() {
  tv::GameObject* b = hackButton_obj.get();
  if (!b) return;
  tv::Image* img = b->getComponent<tv::Image>();
  // The picture may sit on a child instead of on the button itself; inactive children are searched
  // too.
  if (!img) img = b->getComponentInChildren<tv::Image>(true);
  if (img) img->setEnabled(true);
}

void Input_script::EnableRewindButton() {
  tv::GameObject* b = Rewind_obj.get();
  if (!b) return;
  // Shows the button's own image and that of its first child; either may be absent.
  if (auto* img = b->getComponent<tv::Image>()) img->setEnabled(true);
  if (tv::Image* img = imageOfChild(b, 0)) img->setEnabled(true);
}

void Input_script::Bloom_Opt_OnOff(bool on) {
  if (bloom_opt) bloom_opt->setEnabled(on);
}

void Input_script::ResetAgent() {
  if (!player) return;
  // Makes the avatar stop where it stands. The destination is set only on an active agent, while
  // the target is updated in either case.
  raycastPoint = player->transform().position();
  if (tv::NavMeshAgent* a = playerAgent.get(); a && a->isActiveAndEnabled()) a->setDestination(raycastPoint);
}

void Input_script::SetAgentState(bool on) {
  if (playerAgent) playerAgent->setEnabled(on);
}

namespace {
void stepLevel(tv::Engine& e, int delta) {
  // The campaign has checkpoints 0..29; stepping past either end stays at the end.
  const int point = std::clamp(PrefKeys::combinedLoadPoint.get(e.prefs()) + delta, 0, 29);
  // The checkpoint is stored before the scene loads, and time is set running again so that a pause
  // does not carry over into the next level.
  PrefKeys::combinedLoadPoint.set(e.prefs(), point);
  e.time().setTimeScale(1);
  e.scenes().loadScene("CombineTest");
}
}  // namespace

void Input_script::NextLevel() { stepLevel(engine(), +1); }
void Input_script::PrevLevel() { stepLevel(engine(), -1); }

void Input_script::Local_Global_string_localize() {
  tv::Engine& e = engine();
  e.log().info("localizing");
  // Read at the start of each rewind, so a language changed in between shows up in the labels.
  const std::string lang = PrefKeys::language.get(e.prefs());
  const std::string a = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 73, lang);
  const std::string b = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 74, lang);
  // Two versions of the same two-line label, differing only in which line is bold.
  localGlobal_localBolded = "<b>" + a + "</b>\n" + b;
  localGlobal_globalBolded = a + "\n<b>" + b + "</b>";
}

void Input_script::Reset_AudioSpeed() {
  // Resets the boss's sources too, unlike the two pitch methods below.
  for (tv::AudioSource* a : tv::live(audiosources)) a->pitch = 1;
}

void Input_script::SetAudioSources() {
  engine().log().info("updating audiosources");
  // Replaces the whole list, so sources made since the last call get their pitch from then on.
  audiosources = collectAll<tv::AudioSource>(engine());
}

void Input_script::glideAudioPitch() {
  // Sounds slow down with slow motion and run backwards through a rewind.
  const float target = recalling ? recall_audio_speed : engine().time().timeScale();
  for (tv::AudioSource* a : tv::live(audiosources)) {
    if (tv::format::contains(a->gameObject()->name, "Boss")) continue;
    // Covers 30 percent of the gap per frame: from 1 towards a time scale of 0.4 the first step
    // gives 0.82. Sources with Boss in their object's name keep their own pitch.
    a->pitch = tv::math::lerp(a->pitch, target, 0.3f);
  }
}

void Input_script::SetAudioPitch(float pitch) {
  // Sets the pitch at once, but update's glide pulls it back towards the time scale in the
  // following frames.
  for (tv::AudioSource* a : tv::live(audiosources))
    if (!tv::format::contains(a->gameObject()->name, "Boss")) a->pitch = pitch;
}
