#pragma once
// The custom-level list scene: one entry per saved name, a field and a button to add a name,
// and the way back to the start menu. Everything it shows lives in the preferences store.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class InputField;
class RectTransform;
}  // namespace tv
class Level_Editor_Indiv_LevelButton;

class Level_Editor_Selection : public tv::Behaviour {
 public:
  static constexpr float kRowHeight = 175;

  tv::Ref<tv::InputField> newLevel_inputField;
  std::vector<std::string> levelNames;
  tv::Ref<tv::GameObject> levelButton_original;  // holds a Level_Editor_Indiv_LevelButton
  std::vector<tv::Ref<tv::GameObject>> indiv_level_buttons;
  int numberOfLevels = 0;
  tv::Ref<tv::RectTransform> rectTrans;
  tv::Ref<tv::RectTransform> scrollArea;

  void awake() override;

  std::vector<std::string> ParseLevelNames();
  void Init_Indiv_LevelButtons();
  void ReInit_Indiv_LevelButtons();
  // Lists the field's name (trimmed) unless it cannot hold a level; a refusal is logged and
  // stores nothing.
  void Set_NewLevelName();
  void Exit();
  // The anchored height of row i of n: the first on top, rows 175 apart around the middle.
  static float RowY(int i, int n) { return (n - 1) * kRowHeight / 2 - kRowHeight * i; }

 private:
  void suggestName();
};
