/*
 * Sets up a numbered station that opens either a one-time dream scene or the common terminal
 * overlay. start turns the station number into at most one dream flag, which also decides the
 * collider width and floor markings. onTriggerEnter starts GettingIntoTerminal, which uses up the
 * flag through TakeDream, so later entries take the overlay branch. getting_into_terminal keeps a
 * second entry from starting while one is still running.
 */
#include "story/InfoTerminal_script.h"

#include <cmath>

#include "core/GlitchEffect.h"
#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(InfoTerminal_script) {
  r.field("distanceThreshold", &InfoTerminal_script::distanceThreshold);
  r.field("lineToPlayer", &InfoTerminal_script::lineToPlayer);
}

std::string InfoTerminal_script::DreamSceneFor(int number, int combinedLoadPoint) {
  switch (number) {
    case 5:
      return "Dream_Trainyard";
    case 10:
      return "Rubik_Dream";
    case 15:
      // Checkpoint 24 itself still gives the dance; from 25 on, station 15 behaves as an ordinary
      // one.
      return combinedLoadPoint > 24 ? "" : "split_29";
    case 20:
      return "Dream_Graveyard";
    case 25:
      return "Playground_Dream";
    default:
      return "";
  }
}

void InfoTerminal_script::start() {
  tv::Engine& e = engine();
  // The number follows the order of siblings in the scene, so inserting or reordering stations
  // changes which one holds a dream and what is saved as surveyStationNum.
  stationNumer = transform()->siblingIndex();
  const std::string dream = DreamSceneFor(stationNumer, PrefKeys::combinedLoadPoint.get(e.prefs()));
  trainyard_dream = dream == "Dream_Trainyard";
  rubik_dream = dream == "Rubik_Dream";
  robot_dance = dream == "split_29";
  graveyard_dream = dream == "Dream_Graveyard";
  playground_dream = dream == "Playground_Dream";

  boxCol = getComponent<tv::BoxCollider>();
  if (!dream.empty()) {
    // Widened to reach across the three markings, which lie side by side along x; onTriggerEnter
    // shrinks it again.
    if (boxCol) boxCol->setSize(tv::Vec3(7, 1, 1));
    // A dream station shows its dotted marking three times, the two copies beside the first.
    const int n = transform()->childCount();
    if (n > 0) {
      // The marking must be the station's last child. It is fetched before cloning because the
      // copies are added under the same parent.
      tv::GameObject* marking = transform()->child(n - 1)->gameObject();
      const tv::Vec3 places[2] = {tv::Vec3(-1.6f, 0.1f, -1.09f), tv::Vec3(1.6f, 0.1f, -1.09f)};
      for (int i = 0; i < 2; ++i) {
        tv::GameObject* copy = e.clone(marking, transform());
        copy->transform().setLocalPosition(places[i]);
        extraDottedAreas[i] = copy;
      }
    }
  }

  if (transform()->childCount() > 0) spinningPart = transform()->child(0)->gameObject();
  player = e.findWithTag("Player");

  lr = getComponent<tv::LineRenderer>();
  if (tv::LineRenderer* ring = lr.get()) {
    // The points are relative to the station, so the ring stays around it wherever it is placed.
    ring->useWorldSpace = false;
    ring->setWidth(lineWidth, lineWidth);
    ring->setPositionCount(kRingPoints);
    for (int i = 0; i < kRingPoints; ++i) {
      // 29 steps round the circle: the last point closes the ring on the first.
      const float theta = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / (kRingPoints - 1);
      ring->setPosition(i, tv::Vec3(distanceThreshold * std::sin(theta), 0.05f, distanceThreshold * std::cos(theta)));
    }
  }
  if (tv::LineRenderer* line = lineToPlayer.get()) {
    // Starts out invisible, both by its fully transparent colours and by having all its points at
    // the origin.
    line->setColors(tv::Color(0, 0, 0, 0), tv::Color(0, 0, 0, 0));
    for (int i = 0; i < line->positionCount(); ++i) line->setPosition(i, tv::Vec3(0));
  }
  // Raised last, since update does nothing until the setup above is complete.
  initialized = true;
}

void InfoTerminal_script::update() {
  if (!initialized || !spinningPart || !player) return;
  if (std::fabs(transform()->position().x - player->transform().position().x) >= kSpinDistance) return;
  spinningPart_angle += kSpinSpeed * engine().time().deltaTime();
  // At 40 degrees a second a full turn takes 9 seconds, so one subtraction per frame is enough to
  // keep the angle in range.
  if (spinningPart_angle > 360) spinningPart_angle -= 360;
  spinningPart->transform().setLocalEulerAngles(tv::Vec3(0, spinningPart_angle, 0));
}

void InfoTerminal_script::onTriggerEnter(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  tv::Engine& e = engine();
  // Whatever opens next came from an info station, not a terminal hack.
  PrefKeys::DoorTerminal.set(e.prefs(), 0);
  if (getting_into_terminal) return;
  if (boxCol) boxCol->setSize(tv::Vec3(1, 1, 1));
  startRoutine(GettingIntoTerminal());
}

bool InfoTerminal_script::DreamPending() const {
  return trainyard_dream || rubik_dream || robot_dance || graveyard_dream || playground_dream;
}

std::string InfoTerminal_script::TakeDream() {
  std::string name;
  if (trainyard_dream) name = "Dream_Trainyard";
  if (rubik_dream) name = "Rubik_Dream";
  if (robot_dance) name = "split_29";
  if (graveyard_dream) name = "Dream_Graveyard";
  if (playground_dream) name = "Playground_Dream";
  // Clearing every flag is what makes the dream a one-time event: DreamPending is false from here
  // on.
  trainyard_dream = rubik_dream = robot_dance = graveyard_dream = playground_dream = false;
  return name;
}

tv::Routine InfoTerminal_script::GettingIntoTerminal() {
  tv::Engine& e = engine();
  getting_into_terminal = true;
  // Counted in real time, so the wait does not depend on the game's time scale.
  co_await tv::wait::realSeconds(kEntryWait);
  // Saved before either scene is requested, so whichever one opens can read the station it came
  // from.
  PrefKeys::surveyStationNum.set(e.prefs(), stationNumer);
  if (DreamPending()) {
    const std::string dream = TakeDream();
    if (dream == "Playground_Dream") e.log().info("attempting to load playground");
    LevelScenes::of(e)->loadAdditiveAsync(dream);
    if (tv::GameObject* cam = e.findWithTag("MainCamera"))
      if (auto* glitch = cam->getComponent<GlitchEffect>()) {
        glitch->setEnabled(true);
        glitch->intensity = 2;
      }
    isGlitch = true;
  } else if (!LevelScenes::of(e)->isLoaded("InfoTerminal")) {
    LevelScenes::of(e)->loadAdditiveAsync("InfoTerminal");
  }
  if (isGlitch) {
    // The busy flag stays up through this hold, so stepping on the station again within these 5
    // seconds starts nothing. Afterwards the two extra markings go, leaving the single marking of
    // an ordinary station.
    co_await tv::wait::realSeconds(kGlitchHold);
    for (auto& copy : extraDottedAreas)
      if (copy) copy->setActive(false);
  }
  getting_into_terminal = false;
}
