/*
 * Runs a touchable glitch that stops time and opens a tutorial panel, and a longer scripted escape
 * built on the same object. Touching it goes through onTriggerEnter and zoom; SetWatched closes
 * the panel, lets time run and rearms the glitch once the player has moved away. EscapeSequence
 * waits for that same SetWatched, restarts the level at this spot and then polls the avatar until
 * it is past the robot. The waits count real seconds, because time is stopped for much of this. A
 * second component writes the localized header of a rewind slider.
 */
#include "core/Rewind_GlitchTutorial.h"

#include "core/CubeMover.h"
#include "core/GlitchEffect.h"
#include "core/Input_script.h"
#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Rewind_GlitchTutorial) {
  r.field("rewindTutoCanvas", &Rewind_GlitchTutorial::rewindTutoCanvas);
  r.field("rewindEnemy", &Rewind_GlitchTutorial::rewindEnemy);
  r.field("enemyBody", &Rewind_GlitchTutorial::enemyBody);
  r.field("enemySc_target0", &Rewind_GlitchTutorial::enemySc_target0);
  r.field("enemySc_target1", &Rewind_GlitchTutorial::enemySc_target1);
  r.field("rewind_tuto_arrowGroup", &Rewind_GlitchTutorial::rewind_tuto_arrowGroup);
  r.field("rewind_tuto_ghost", &Rewind_GlitchTutorial::rewind_tuto_ghost);
  r.field("rewind_tuto_ghost_textBox", &Rewind_GlitchTutorial::rewind_tuto_ghost_textBox);
  r.field("dottedArea", &Rewind_GlitchTutorial::dottedArea);
  r.field("beginningCheckpoint_t", &Rewind_GlitchTutorial::beginningCheckpoint_t);
  r.method("SetWatched", &Rewind_GlitchTutorial::SetWatched);
}

TOVIKA_COMPONENT(Rewind_tuto_header) {
  r.field("textComp", &Rewind_tuto_header::textComp);
  r.field("isPlayerRewind", &Rewind_tuto_header::isPlayerRewind);
}

// The panel is the canvas's first child; zoom scales that child and switches the canvas itself on
// and off.
tv::GameObject* Rewind_GlitchTutorial::panel() const {
  tv::GameObject* canvas = rewindTutoCanvas.get();
  if (!canvas || canvas->transform().childCount() == 0) return nullptr;
  return canvas->transform().child(0)->gameObject();
}

void Rewind_GlitchTutorial::awake() {
  // Starts at zero size, so the first opening zoom has no full-size frame before it.
  if (tv::GameObject* p = panel()) p->transform().setLocalScale(tv::Vec3(0));
}

void Rewind_GlitchTutorial::start() {
  player = engine().findWithTag("Player");
  startRoutine(arrive());
}

tv::Routine Rewind_GlitchTutorial::arrive() {
  tv::Engine& e = engine();
  // Together with the second wait below, the glitch ignores touches for its first one to three
  // real seconds.
  co_await tv::wait::realSeconds(e.random().range(1.0f, 2.0f));
  if (tv::MeshRenderer* r = getComponent<tv::MeshRenderer>()) {
    // A copy of its own, so recolouring this glitch leaves other objects with the shared material
    // alone.
    if (tv::Material* shared = r->sharedMaterial()) mat = std::make_shared<tv::Material>(*shared);
    if (!mat) mat = std::make_shared<tv::Material>();
    mat->setColor("_Color", activeColor);
    r->setSharedMaterial(mat);
  }
  co_await tv::wait::realSeconds(e.random().range(0.0f, 1.0f));
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) blur = cam->getComponent<tv::BlurEffect>();
  ready = true;
}

void Rewind_GlitchTutorial::update() {
  // Game time, so the spin halts while the panel holds time at zero.
  zAngle += engine().time().deltaTime() * kSpinSpeed;
  transform()->setLocalEulerAngles(tv::Vec3(transform()->localEulerAngles().x, 0, zAngle));
}

void Rewind_GlitchTutorial::onTriggerEnter(tv::Collider& other) {
  tv::GameObject* go = other.gameObject();
  // ready is false while arriving and until the player has left after a viewing; interacted blocks
  // a second opening while the first is under way.
  if (!go || !go->compareTag("Player") || !ready || interacted) return;
  interacted = true;
  engine().time().setTimeScale(0);
  // Has to come before the new zoom starts, or it would stop that one too. It ends a closing zoom
  // still running, which would otherwise fight over the panel's scale.
  stopAllRoutines();
  startRoutine(zoom(true));
  setBlur(true);
}

void Rewind_GlitchTutorial::setBlur(bool on) {
  if (tv::BlurEffect* b = blur.get()) b->setEnabled(on);
}

void Rewind_GlitchTutorial::setColor(const tv::Color& c) {
  if (mat) mat->setColor("_Color", c);
}

// Opening shows the canvas before growing the panel, closing hides it after shrinking.
tv::Routine Rewind_GlitchTutorial::zoom(bool increase) {
  const float from = increase ? 0 : kShownScale;
  const float to = increase ? kShownScale : 0;
  if (increase && rewindTutoCanvas) rewindTutoCanvas->setActive(true);
  float t = 0;
  while (t <= 1) {
    if (tv::GameObject* p = panel()) p->transform().setLocalScale(tv::Vec3(tv::math::lerp(from, to, t)));
    // Unscaled time, as opening happens with the time scale at 0; the zoom takes 1 / kZoomRate
    // real seconds.
    t += engine().time().unscaledDeltaTime() * kZoomRate;
    co_await tv::wait::nextFrame();
  }
  if (!increase && rewindTutoCanvas) rewindTutoCanvas->setActive(false);
  // The loop can stop just short of t = 1, so the end scale is set exactly.
  if (tv::GameObject* p = panel()) p->transform().setLocalScale(tv::Vec3(to));
  co_await tv::wait::realSeconds(kHold);
  interacted = false;
}

void Rewind_GlitchTutorial::SetWatched() {
  engine().time().setTimeScale(1);
  // Also releases the first wait of EscapeSequence.
  tutorialGraphicWatched = true;
  setBlur(false);
  startRoutine(zoom(false));
  setColor(inactiveColor);
  // Off until waitForLeave sees the player far enough away, so standing in the trigger does not
  // reopen the panel.
  ready = false;
  startRoutine(waitForLeave());
}

tv::Routine Rewind_GlitchTutorial::waitForLeave() {
  auto distance = [this] {
    tv::GameObject* p = player.get();
    // Without a player the distance counts as reached, so the wait ends instead of polling
    // forever.
    return p ? tv::math::distance(transform()->position(), p->transform().position()) : kLeaveDistance;
  };
  while (distance() < kLeaveDistance) co_await tv::wait::realSeconds(kLeavePoll);
  ready = true;
  setColor(activeColor);
}

tv::Routine Rewind_GlitchTutorial::EscapeSequence() {
  tv::Engine& e = engine();
  if (!player) player = e.findWithTag("Player");  // may run before this object's first frame
  tv::GameObject* cam = e.findWithTag("MainCamera");
  GlitchEffect* glitch = cam ? cam->getComponent<GlitchEffect>() : nullptr;
  Input_script* input = cam ? cam->getComponent<Input_script>() : nullptr;
  CubeMover* avatar = player ? player->getComponent<CubeMover>() : nullptr;
  auto glitchOn = [&](bool on) {
    if (!glitch) return;
    glitch->setEnabled(on);
    if (on) glitch->intensity = 3;
  };
  // Places an object at an offset from this glitch along x and keeps its own y and z.
  auto moveX = [&](tv::GameObject* go, float dx) {
    if (go)
      go->transform().setPosition(
          tv::Vec3(transform()->position().x + dx, go->transform().position().y, go->transform().position().z));
  };
  auto show = [](tv::GameObject* go, bool on) {
    if (go) go->setActive(on);
  };

  // 1. The canvas holds time until the player closes it.
  glitchOn(true);
  show(rewindTutoCanvas.get(), true);
  // Time is set to zero again on each pass, so other code that starts it is overruled within about
  // 1/30 s. If the panel was already watched, the loop is skipped.
  while (!tutorialGraphicWatched) {
    e.time().setTimeScale(0);
    co_await tv::wait::realSeconds(1.0f / 30.0f);
  }
  show(rewindTutoCanvas.get(), false);
  e.time().setTimeScale(1);
  co_await tv::wait::realSeconds(2);

  // 2. The level restarts here, with the robot waiting beyond.
  if (beginningCheckpoint_t) beginningCheckpoint_t->transform().setPosition(transform()->position());
  co_await tv::wait::realSeconds(0.05f);
  if (input) {
    input->UpdateObjectArrays();
    input->RestartLevel();
  }
  glitchOn(false);
  show(rewind_tuto_arrowGroup.get(), true);
  show(dottedArea.get(), true);
  // Only drawing and touch go off here; the object stays active until the last step.
  if (tv::MeshRenderer* r = getComponent<tv::MeshRenderer>()) r->setEnabled(false);
  if (tv::Collider* c = getComponent<tv::Collider>()) c->setEnabled(false);

  // 3. Until the avatar is past the robot.
  bool placedSinceDeath = false, rewindOffered = false;
  // A missing player also keeps the loop going. It ends once the avatar's world x reaches -13.
  while (!(player && player->transform().position().x >= -13)) {
    const float ax = player ? player->transform().position().x : 0;
    if (avatar && avatar->alive) {
      glitchOn(false);
      // Done once per life: repeating it every 0.03 s would pin the robot in place.
      if (!placedSinceDeath) {
        placedSinceDeath = true;
        moveX(enemyBody.get(), 13);
        moveX(enemySc_target0.get(), -13);
        moveX(enemySc_target1.get(), -13);
      }
    } else {
      // A dead avatar clears the flag, so the next life places the robot afresh; meanwhile both
      // targets sit on the +13 side.
      placedSinceDeath = false;
      moveX(enemySc_target0.get(), 13);
      moveX(enemySc_target1.get(), 13);
      glitchOn(true);
    }
    const float timeScale = e.time().timeScale();
    if (ax <= -40) {
      if (rewind_tuto_ghost_textBox) rewind_tuto_ghost_textBox->text = "USE YOUR REWIND POWER TO ESCAPE!\n";
      // Offered once per stop of time. player is set here, because without one ax is 0 and the
      // outer test fails.
      if (timeScale == 0 && !rewindOffered && input && beginningCheckpoint_t) {
        rewindOffered = true;
        tv::Vec3 dest = beginningCheckpoint_t->transform().position();
        const float bodyX = enemyBody ? enemyBody->transform().position().x : dest.x;
        // The rewind target is kept at least 3 to the right of the robot: a checkpoint at -50 with
        // the body at -48 gives -45, while a body at -60 leaves -50.
        if (dest.x < bodyX + 3) dest.x = bodyX + 3;
        input->Change_RewindValues(player->transform().position(), dest);
      }
    }
    // Running time withdraws the offer and rearms it for the next stop.
    if (timeScale > 0) {
      rewindOffered = false;
      if (input) input->Stop_rewindTutorial();
    }
    // The arrows show only while the avatar is left of the robot's body.
    if (rewind_tuto_arrowGroup && enemyBody)
      rewind_tuto_arrowGroup->setActive(ax < enemyBody->transform().position().x);
    co_await tv::wait::realSeconds(0.03f);
  }

  // 4. Through: the robot and the helpers go.
  moveX(enemySc_target0.get(), -13);
  moveX(enemySc_target1.get(), -13);
  show(rewind_tuto_ghost.get(), false);
  show(rewindEnemy.get(), false);
  show(dottedArea.get(), false);
  show(rewind_tuto_arrowGroup.get(), false);
  if (input) input->Stop_rewindTutorial();
  // The object itself goes last, one physics step after its helpers.
  co_await tv::wait::fixedStep();
  gameObject()->setActive(false);
}

// Joins two rows of the UI table with " - ": the rewind row first, then the player or the world
// row.
std::string Rewind_tuto_header::HeaderText(bool isPlayerRewind, const std::string& language) {
  using L = LocalizationJSONParser;
  return L::Return_LocalizedText(L::UI, kRewindRow, language) + " - " +
         L::Return_LocalizedText(L::UI, isPlayerRewind ? kPlayerRow : kWorldRow, language);
}

void Rewind_tuto_header::start() {
  // Read once, so a language changed later does not alter a header already written.
  const std::string lang = PrefKeys::language.get();
  engine().log().info(LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, kRewindRow, lang));
  // A text assigned in the scene wins over the one on this object.
  if (!textComp) textComp = getComponent<tv::Text>();
  if (textComp) textComp->text = HeaderText(isPlayerRewind, lang);
}
