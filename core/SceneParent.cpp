#include "core/SceneParent.h"

#include <algorithm>
#include <cstdlib>

#include "core/Checkpoint_Loader_system.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LevelScenes.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SceneParent) {
  r.field("cam_input_script", &SceneParent::cam_input_script);
  r.field("playerScript", &SceneParent::playerScript);
}

void SceneParent::awake() {
  tv::Engine& e = engine();
  cameraObj = e.findWithTag("MainCamera");
  input_script = cameraObj ? cameraObj->getComponent<Input_script>() : nullptr;
  if (Input_script* in = input_script.get()) in->audioSources_updated = false;
  LoadScene_StartUp();
}

bool SceneParent::isLoaded(int n) const { return LevelScenes::of(engine())->isLoaded(SectionName(n)); }

int SceneParent::spawnCheckpoint() {
  tv::Engine& e = engine();
  // Centred where the avatar is placed: a saved index past the last checkpoint spawns on the last.
  if (tv::GameObject* cps = e.findWithTag("CheckpointSys"))
    if (auto* loader = cps->getComponent<Checkpoint_Loader_system>()) return loader->ChosenIndex();
  return std::clamp(PrefKeys::combinedLoadPoint.get(e.prefs()), 0, kLastStreamedSection);
}

void SceneParent::LoadScene_StartUp() {
  tv::Engine& e = engine();
  auto scenes = LevelScenes::of(e);
  const int cp = spawnCheckpoint();
  checkpointNumber = cp;
  // At checkpoint 28 the upper neighbour is the robot-dance dream, split_29.
  if (cp > 0) scenes->loadAdditive(SectionName(cp - 1));
  scenes->loadAdditive(SectionName(cp));
  scenes->loadAdditive(SectionName(cp + 1));
  e.log().info("is current scene loaded? - " + std::string(isLoaded(cp) ? "True" : "False") + " : " +
               tv::format::fixed(static_cast<float>(e.time().timeSinceLevelLoad()), 2));
  // The hub and the avatar looked for their objects before the sections came in: they look again
  // now, so the sections' robots take part in the first rewind, or once a held load lands.
  if (neighboursLoaded(cp))
    recollect();
  else
    startRoutine(settleInitialLoad(cp));
}

tv::Routine SceneParent::settleInitialLoad(int cp) {
  const int mine = generation_;
  while (!neighboursLoaded(cp)) {
    co_await tv::wait::endOfFrame();
    if (generation_ != mine) co_return;  // a streaming run took over
  }
  recollect();
}

void SceneParent::ActivateSceneObj() {
  engine().log().info("IS THIS RUNNING AT START UP?");
  startRoutine(LoadScene_Async());
}

void SceneParent::StartDeactivateBeforeBoss() { startRoutine(DeactiveScenes_BeforeBoss()); }

bool SceneParent::neighboursLoaded(int cp) {
  auto scenes = LevelScenes::of(engine());
  for (int n = cp - 1; n <= cp + 1; ++n) {
    if (n < 0 || n > kLastStreamedSection) continue;
    const std::string name = SectionName(n);
    if (scenes->isLoaded(name)) continue;
    // A section the build lacks would hold every run forever: say so once and go on without it.
    if (!scenes->inBuild(name)) {
      if (reportedMissing_.insert(name).second)
        engine().log().error("level section " + name + " is not in the build; streaming goes on without it");
      continue;
    }
    return false;
  }
  return true;
}

bool SceneParent::farSectionLoaded(int cp) const {
  for (int n = 0; n <= kLastSection; ++n)
    if (std::abs(n - cp) > 1 && isLoaded(n)) return true;
  return false;
}

void SceneParent::recollect() {
  if (Input_script* in = cam_input_script.get()) {
    in->SetAudioSources();
    in->UpdateObjectArrays();
  }
  if (CubeMover* avatar = playerScript.get()) avatar->SetFloors();
}

tv::Routine SceneParent::LoadScene_Async() {
  // A newer run ends this one at its next wait: only the newest run's set matters, and only it
  // collects the objects again.
  const int mine = ++generation_;

  co_await tv::wait::endOfFrame();
  if (generation_ != mine) co_return;
  tv::Engine& e = engine();
  auto scenes = LevelScenes::of(e);
  if (Input_script* in = input_script.get()) in->audioSources_updated = false;
  const int cp = PrefKeys::combinedLoadPoint.get(e.prefs());
  checkpointNumber = cp;

  for (int n = 0; n <= kLastStreamedSection; ++n) {
    const std::string name = SectionName(n);
    const bool near = std::abs(n - cp) < 2;
    const bool loaded = scenes->isLoaded(name);
    if (near && !loaded && scenes->inBuild(name)) scenes->loadAdditiveAsync(name);
    if (!near && loaded) scenes->unloadAsync(name);
  }

  while (!neighboursLoaded(cp)) {
    co_await tv::wait::endOfFrame();
    if (generation_ != mine) co_return;
  }
  // A far section still loaded (the dream unloads itself) holds the run back.
  for (;;) {
    const bool far = farSectionLoaded(cp);
    co_await tv::wait::endOfFrame();
    if (generation_ != mine) co_return;
    if (!far) break;
  }

  if (Input_script* in = input_script.get()) in->audioSources_updated = true;
  recollect();
  co_await tv::wait::endOfFrame();
}

tv::Routine SceneParent::DeactiveScenes_BeforeBoss() {
  auto scenes = LevelScenes::of(engine());
  if (Input_script* in = input_script.get()) in->audioSources_updated = false;
  for (int n : {26, 27, 29})
    if (scenes->isLoaded(SectionName(n))) scenes->unload(SectionName(n));
  for (;;) {
    engine().log().info("unloading for BOSS");
    const bool gone = !isLoaded(27) && !isLoaded(29);
    co_await tv::wait::endOfFrame();
    if (gone) break;
  }
  recollect();
  if (Input_script* in = input_script.get()) in->audioSources_updated = true;
  co_await tv::wait::endOfFrame();
}
