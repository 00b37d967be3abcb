#include "ui/InfoStation_Canvas_script.h"

#include "core/Ambience_B.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "hacking/BlockStealth_parent_script.h"
#include "ui/StartMenu_Cam.h"

TOVIKA_COMPONENT(InfoStation_Canvas_script) { r.field("readyToPlay", &InfoStation_Canvas_script::readyToPlay); }

bool InfoStation_Canvas_script::terminalHack() const { return PrefKeys::DoorTerminal.get(engine().prefs()) == 1; }

void InfoStation_Canvas_script::awake() {
  // Before the board starts: over the start menu it builds nothing and shows solved.
  BlockStealth_parent_script* board = gameObject()->getComponentInChildren<BlockStealth_parent_script>(true);
  if (!board) return;
  board->atStartMenu = engine().scenes().isLoaded("startMenu");
  if (board->atStartMenu) board->Unlock(0);
}

void InfoStation_Canvas_script::start() {
  // No opening camera move yet: the overlay is ready at once.
  readyToPlay = true;
}

void InfoStation_Canvas_script::update() {
  if (exiting) return;
  const bool hack = terminalHack();
  if (hack) {
    tv::GameObject* player = engine().findWithTag("Player");
    CubeMover* mover = player ? player->getComponent<CubeMover>() : nullptr;
    if (mover && !mover->alive) {
      Exit();
      return;
    }
  }
  const tv::Input* in = engine().service<tv::Input>();
  if (!in) return;
  if (in->getKeyDown("escape") || (!hack && in->getButtonDown("Fire3"))) Exit();
}

void InfoStation_Canvas_script::Exit() {
  // Escape, the avatar's death and a lost hack can all ask in one frame.
  if (exiting) return;
  exiting = true;
  tv::Engine& e = engine();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) {
    Input_script* input = cam->getComponent<Input_script>();
    if (!engine().scenes().isLoaded("startMenu") && !(input && input->recalling)) e.time().setTimeScale(1);
    if (tv::GameObject* music = e.findWithTag("BGM"))
      if (auto* src = music->getComponent<tv::AudioSource>()) src->pitch = 1;
    if (input && !e.scenes().isLoaded("startMenu")) {
      // Boss sources too: the hack stopped every sound of the level.
      input->Reset_AudioSpeed();
      if (input->ambience_script) input->ambience_script->StartAmbience();
      // After an info station the histories start from now; a hack keeps them, so a rewind can
      // still show the terminal locked.
      if (!terminalHack()) input->ResetPastFrames();
    }
  }
  // Over the start menu the camera leaves the file station with the overlay.
  if (e.scenes().isLoaded("startMenu"))
    if (StartMenu_Cam* cam = e.findObjectOfType<StartMenu_Cam>()) cam->BackToStart_FromInfoStation();
  // Unloaded even without a main camera, so a closed overlay never lingers over the game.
  if (tv::Scene* overlay = e.scenes().sceneByName("InfoTerminal"))
    e.scenes().unloadSceneAsync(overlay);
  else
    e.log().warn("InfoStation_Canvas_script: no \"InfoTerminal\" scene to unload");
}
