#pragma once
// One entry of the custom-level list: its caption, a button that opens the level in the editor
// and one that deletes it.
#include <string>

#include "engine/core/Component.h"

namespace tv {
class Button;
class Text;
}  // namespace tv
class Level_Editor_Selection;

class Level_Editor_Indiv_LevelButton : public tv::Behaviour {
 public:
  tv::Ref<Level_Editor_Selection> parent_script;
  tv::Ref<tv::Text> levelName_textComp;
  std::string levelName;
  // The entry's two buttons, wired here so every copy of the entry calls its own copy.
  tv::Ref<tv::Button> enterButton, deleteButton;

  void awake() override;
  // The entry shows `name` (the list gives a shown entry a new name in place).
  void Show(const std::string& name);
  void Enter_Level();
  // Drops every listing of the name and empties its text (a name the game uses itself is only
  // unlisted: its key is not ours to write).
  void DeleteLevel();
};
