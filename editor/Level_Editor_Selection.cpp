#include "editor/Level_Editor_Selection.h"

#include <algorithm>
#include <cmath>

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
  // The content is as tall as every row; entries are made only for the rows in view.
  if (scrollArea)
    scrollArea->setSizeWithCurrentAnchors(tv::RectAxis::Vertical, kRowHeight * static_cast<float>(levelNames.size()));
  laidOut_ = false;
  showRowsInView();
}

void Level_Editor_Selection::lateUpdate() { showRowsInView(); }

void Level_Editor_Selection::showRowsInView() {
  const size_t n = levelNames.size();
  size_t first = 0, last = n;
  tv::RectTransform* content = scrollArea.get();
  tv::Transform* up = content ? content->transform()->parent() : nullptr;
  tv::RectTransform* viewport = up ? up->gameObject()->getComponent<tv::RectTransform>() : nullptr;
  if (n > 0 && viewport) {
    // Row i spans the content's top minus i to i + 1 row heights; a row of margin each side.
    const tv::Rect c = content->screenRect(), v = viewport->screenRect();
    const float row = c.height / static_cast<float>(n);
    if (row > 0) {
      const float top = c.y + c.height;
      auto index = [&](float rows) { return static_cast<size_t>(std::clamp(rows, 0.0f, static_cast<float>(n))); };
      first = index(std::floor((top - (v.y + v.height)) / row) - 1);
      last = std::max(first, index(std::ceil((top - v.y) / row) + 1));
    }
  }
  if (laidOut_ && first == shownFirst_ && last == shownLast_) return;
  laidOut_ = true;
  shownFirst_ = first;
  shownLast_ = last;
  tv::Engine& e = engine();
  // Entries are kept and given the names that come into view; only the difference is made or
  // destroyed (at the end of the frame: the click being handled may be one of theirs).
  while (indiv_level_buttons.size() > last - first) {
    if (tv::GameObject* b = indiv_level_buttons.back().get()) e.destroy(b);
    indiv_level_buttons.pop_back();
  }
  if (!levelButton_original) return;
  auto* entry = levelButton_original->getComponent<Level_Editor_Indiv_LevelButton>();
  for (size_t k = 0; k < last - first; ++k) {
    const size_t i = first + k;
    tv::GameObject* row = k < indiv_level_buttons.size() ? indiv_level_buttons[k].get() : nullptr;
    if (!row) {
      if (entry) entry->levelName = levelNames[i];
      row = e.clone(levelButton_original.get(), content ? content->transform() : nullptr);
      row->name = levelButton_original->name + std::to_string(k);
      row->setActive(true);
      if (k < indiv_level_buttons.size())
        indiv_level_buttons[k] = row;
      else
        indiv_level_buttons.emplace_back(row);
    }
    if (auto* shown = row->getComponent<Level_Editor_Indiv_LevelButton>()) shown->Show(levelNames[i]);
    if (auto* rt = row->getComponent<tv::RectTransform>())
      rt->setAnchoredPosition(tv::Vec2(0, RowY(static_cast<int>(i), static_cast<int>(n))));
  }
}

void Level_Editor_Selection::ReInit_Indiv_LevelButtons() { Init_Indiv_LevelButtons(); }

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
