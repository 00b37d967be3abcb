#pragma once
// The custom-level list scene: a scrolled column of the saved names (an entry for each one in
// view), a field and a button to add a name, and the way back to the start menu. Everything it
// shows lives in the preferences store.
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
  tv::Ref<tv::GameObject> levelButton_original;              // holds a Level_Editor_Indiv_LevelButton
  std::vector<tv::Ref<tv::GameObject>> indiv_level_buttons;  // the entries shown, top first
  int numberOfLevels = 0;
  tv::Ref<tv::RectTransform> rectTrans;
  tv::Ref<tv::RectTransform> scrollArea;

  void awake() override;
  // After the scroll view has moved: see showRowsInView.
  void lateUpdate() override;

  std::vector<std::string> ParseLevelNames();
  // The rows of every name, the first on top; entries are shown for the rows in or next to the
  // scrolled view and follow it (see showRowsInView).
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
  // Entry k shows row shownFirst_ + k: the rows in or next to the scrolled view, so a list of
  // any length costs the game a handful of entries. Without a viewport every row is shown.
  void showRowsInView();
  size_t shownFirst_ = 0, shownLast_ = 0;
  bool laidOut_ = false;
};
