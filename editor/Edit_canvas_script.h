#pragma once
// The editor's UI panel: the five mode buttons (each named after its mode), draw and erase, the
// edit/play toggle and the back button, which saves the level and returns to the level list.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Image;
}
class Edit_boxes;

class Edit_canvas_script : public tv::Behaviour {
 public:
  std::vector<tv::Ref<tv::GameObject>> editModeObjects;  // element 0 active: editing
  std::vector<tv::Ref<tv::GameObject>> editModeButton_obj;
  tv::Ref<Edit_boxes> edit_boxes_script;
  std::string editObject = "Obstacle";
  float alpha_yes = 0.4f, alpha_no = 0.15f;
  tv::Color color_yes, color_no, drawErase_yes, drawErase_no;
  tv::Ref<tv::Image> drawButton_img, eraseButton_img;
  // The draw and erase labels: dark on the chosen one's light face, white on the other.
  static constexpr tv::Color kChosenLabel{0.06f, 0.07f, 0.1f, 1}, kLabel{1, 1, 1, 1};

  void awake() override;

  // The listener of every mode button: the clicked button's name becomes the mode.
  void ChooseEditMode();
  void ChooseEditModeNamed(const std::string& mode);
  void Set_Draw_or_Erase(bool b);
  void EditButton();
  void BackToStartMenu();
  std::string GetEditModeName() const { return editObject; }
  bool Editing() const;

 private:
  void tint(tv::GameObject* button, const tv::Color& c);
};
