/*
 * Runs one row of the custom-level list, which shows a name and either opens that level or removes
 * it. Awake looks up through the ancestors for the list that owns the row and wires both buttons.
 * Either button acts through the preferences store: opening leaves the name there for the next
 * scene, and deleting writes the store first and then has the list read it back.
 */
#include "editor/Level_Editor_Indiv_LevelButton.h"

#include "core/PrefKeys.h"
#include "editor/LevelNames.h"
#include "editor/Level_Editor_Selection.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Level_Editor_Indiv_LevelButton) {
  r.field("levelName_textComp", &Level_Editor_Indiv_LevelButton::levelName_textComp);
  r.field("levelName", &Level_Editor_Indiv_LevelButton::levelName);
  r.field("enterButton", &Level_Editor_Indiv_LevelButton::enterButton);
  r.field("deleteButton", &Level_Editor_Indiv_LevelButton::deleteButton);
  r.method("Enter_Level", &Level_Editor_Indiv_LevelButton::Enter_Level);
  r.method("DeleteLevel", &Level_Editor_Indiv_LevelButton::DeleteLevel);
}

void Level_Editor_Indiv_LevelButton::awake() {
  for (tv::Transform* t = transform()->parent(); t && !parent_script; t = t->parent())
    parent_script = t->gameObject()->getComponent<Level_Editor_Selection>();
  Show(levelName);
  if (enterButton) enterButton->onClick.addListener([this] { Enter_Level(); }, this);
  if (deleteButton) deleteButton->onClick.addListener([this] { DeleteLevel(); }, this);
}

void Level_Editor_Indiv_LevelButton::Show(const std::string& name) {
  levelName = name;
  if (levelName_textComp) levelName_textComp->text = name;
}

void Level_Editor_Indiv_LevelButton::Enter_Level() {
  tv::Engine& e = engine();
  PrefKeys::currentEditorLevel.set(e.prefs(), levelName_textComp ? levelName_textComp->text : levelName);
  // The name must be stored before this call, as the load itself carries nothing about the chosen
  // level.
  e.scenes().loadScene(5);
}

void Level_Editor_Indiv_LevelButton::DeleteLevel() {
  tv::Engine& e = engine();
  if (LevelNames::Usable(levelName))
    PrefKeys::customLevel(levelName).set(e.prefs(), "");
  else
    e.log().warn("Level_Editor_Indiv_LevelButton: \"" + levelName + "\" is unlisted; its key is the game's own");
  // Filtering by value removes repeated listings too: a, b, a without a leaves only b.
  std::vector<std::string> kept;
  for (const std::string& n : LevelNames::Parse(PrefKeys::levelNames.get(e.prefs())))
    if (n != levelName) kept.push_back(n);
  PrefKeys::levelNames.set(e.prefs(), LevelNames::Join(kept));
  // This follows the write because the list parses the store afresh. The rebuild may hand this
  // same row another name through Show, so levelName must not be taken for the deleted level
  // afterwards.
  if (parent_script) {
    parent_script->ParseLevelNames();
    parent_script->ReInit_Indiv_LevelButtons();
  }
}
