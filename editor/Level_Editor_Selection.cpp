#include "editor/Level_Editor_Selection.h"

#include "core/PrefKeys.h"
#include "editor/LevelNames.h"
#include "editor/Level_Editor_Indiv_LevelButton.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(Level_Editor_Selection) {
  r.field("newLevel_inputField", &Level_Editor_Selection::newLevel_inputField);
  r.field("levelButton_original", &Level_Editor_Selection::levelButton_original);
  r.field("scrollArea", &Level_Editor_Selection::scrollArea);
  r.method("Set_NewLevelName", &Level_Editor_Selection::Set_NewLevelName);
  r.method("Exit", &Level_Editor_Selection::Exit);
}

void Level_Editor_Selection::awake() {
  rectTrans = getComponent<tv::RectTransform>();
  ParseLevelNames();
  suggestName();
  Init_Indiv_LevelButtons();
}

std::vector<std::string> Level_Editor_Selection::ParseLevelNames() {
  tv::Engine& e = engine();
  const std::string stored = PrefKeys::levelNames.get(e.prefs());
  e.log().info(stored);
  levelNames = LevelNames::Parse(stored);
  numberOfLevels = static_cast<int>(levelNames.size());
  return levelNames;
}

void Level_Editor_Selection::suggestName() {
  if (newLevel_inputField) newLevel_inputField->setText(LevelNames::Suggested(levelNames));
}

void Level_Editor_Selection::Init_Indiv_LevelButtons() {
  tv::Engine& e = engine();
  const int n = static_cast<int>(levelNames.size());
  if (levelButton_original) {
    auto* entry = levelButton_original->getComponent<Level_Editor_Indiv_LevelButton>();
    for (int i = 0; i < n; ++i) {
      if (entry) entry->levelName = levelNames[static_cast<size_t>(i)];
      tv::GameObject* clone = e.clone(levelButton_original.get(), scrollArea ? scrollArea->transform() : nullptr);
      clone->name = levelButton_original->name + std::to_string(i);
      if (auto* rt = clone->getComponent<tv::RectTransform>()) rt->setAnchoredPosition(tv::Vec2(0, RowY(i, n)));
      clone->setActive(true);
      indiv_level_buttons.emplace_back(clone);
    }
  }
  if (scrollArea) scrollArea->setSizeWithCurrentAnchors(tv::RectAxis::Vertical, kRowHeight * static_cast<float>(n));
}

void Level_Editor_Selection::ReInit_Indiv_LevelButtons() {
  tv::Engine& e = engine();
  // At the end of the frame: the click being handled may belong to one of these entries.
  for (const auto& b : indiv_level_buttons)
    if (b) e.destroy(b.get());
  indiv_level_buttons.clear();
  Init_Indiv_LevelButtons();
}

void Level_Editor_Selection::Set_NewLevelName() {
  tv::Engine& e = engine();
  ParseLevelNames();
  const std::string name = LevelNames::Trim(newLevel_inputField ? newLevel_inputField->text() : std::string());
  const std::string why = LevelNames::Refusal(name, levelNames);
  if (!why.empty()) {
    e.log().warn("Level_Editor_Selection: \"" + name + "\" is not added: " + why);
    return;
  }
  // From the names as listed: a damaged value without its final ":" would otherwise glue the
  // new name onto its last piece.
  PrefKeys::levelNames.set(e.prefs(), LevelNames::Join(levelNames) + name + ":");
  ParseLevelNames();
  ReInit_Indiv_LevelButtons();
  suggestName();
}

void Level_Editor_Selection::Exit() { engine().scenes().loadScene(0); }
