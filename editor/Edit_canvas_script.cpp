/*
 * Runs the editor's panel: what kind is placed, whether the pointer draws or erases, and the
 * switch between editing and play. A mode button stores its name in editObject, which the grid
 * reads when it edits, while the draw flag is written straight into the grid. The edit button
 * toggles the panel's objects, then has the grid build or destroy its playable ones. Leaving saves
 * the level before the menu scene loads.
 */
#include "editor/Edit_canvas_script.h"

#include "editor/Edit_boxes.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"

TOVIKA_COMPONENT(Edit_canvas_script) {
  r.field("editModeObjects", &Edit_canvas_script::editModeObjects);
  r.field("editModeButton_obj", &Edit_canvas_script::editModeButton_obj);
  r.field("edit_boxes_script", &Edit_canvas_script::edit_boxes_script);
  r.field("editObject", &Edit_canvas_script::editObject);
  r.field("alpha_yes", &Edit_canvas_script::alpha_yes);
  r.field("alpha_no", &Edit_canvas_script::alpha_no);
  r.field("drawButton_img", &Edit_canvas_script::drawButton_img);
  r.field("eraseButton_img", &Edit_canvas_script::eraseButton_img);
  r.method("ChooseEditMode", &Edit_canvas_script::ChooseEditMode);
  r.method("Set_Draw_or_Erase", &Edit_canvas_script::Set_Draw_or_Erase);
  r.method("EditButton", &Edit_canvas_script::EditButton);
  r.method("BackToStartMenu", &Edit_canvas_script::BackToStartMenu);
}

void Edit_canvas_script::tint(tv::GameObject* button, const tv::Color& c) {
  if (!button) return;
  if (auto* img = button->getComponent<tv::Image>()) img->color = c;
}

void Edit_canvas_script::awake() {
  color_yes = tv::Color(0.4f, 1, 0.4f, alpha_yes);
  color_no = tv::Color(1, 1, 1, alpha_no);
  // Doubled, so an alpha_yes of 0.5 already gives a fully opaque face.
  drawErase_yes = tv::Color(1, 1, 1, 2 * alpha_yes);
  drawErase_no = tv::Color(1, 1, 1, alpha_no);
  for (const auto& o : editModeObjects)
    if (o) o->setActive(true);
  for (const auto& b : editModeButton_obj) {
    if (!b) continue;
    tint(b.get(), color_no);
    // Each button names its own mode, so the listener knows which one was clicked.
    if (auto* button = b->getComponent<tv::Button>()) {
      // The listener holds its own copy of the name, so it does not depend on this loop's
      // variables once awake has returned.
      const std::string name = b->name;
      button->onClick.addListener([this, name] { ChooseEditModeNamed(name); }, this);
    }
    // Only colours the button; editObject keeps the value it already had.
    if (b->name.find("Obstacle") != std::string::npos) tint(b.get(), color_yes);
  }
  Set_Draw_or_Erase(true);
}

void Edit_canvas_script::ChooseEditMode() {
  const tv::UiService* ui = engine().service<tv::UiService>();
  if (tv::GameObject* clicked = ui ? ui->clickedObject() : nullptr) ChooseEditModeNamed(clicked->name);
}

void Edit_canvas_script::ChooseEditModeNamed(const std::string& mode) {
  // All buttons are dimmed first, so the previous choice does not stay lit. A mode that no button
  // names is stored all the same, with none lit.
  for (const auto& b : editModeButton_obj) tint(b.get(), color_no);
  editObject = mode;
  for (const auto& b : editModeButton_obj)
    if (b && b->name == mode) tint(b.get(), color_yes);
}

void Edit_canvas_script::Set_Draw_or_Erase(bool b) {
  // The chosen face is nearly white, so its label turns dark to stay readable.
  auto show = [](tv::Image* img, bool chosen, const tv::Color& face) {
    if (!img) return;
    img->color = face;
    if (auto* label = img->gameObject()->getComponentInChildren<tv::Text>())
      label->color = chosen ? kChosenLabel : kLabel;
  };
  show(drawButton_img.get(), b, b ? drawErase_yes : drawErase_no);
  show(eraseButton_img.get(), !b, b ? drawErase_no : drawErase_yes);
  if (edit_boxes_script) edit_boxes_script->draw = b;
}

bool Edit_canvas_script::Editing() const {
  // The first object stands for the whole list; an empty list or a null first entry counts as not
  // editing.
  return !editModeObjects.empty() && editModeObjects[0] && editModeObjects[0]->activeInHierarchy();
}

void Edit_canvas_script::EditButton() {
  // Read once before the loop, because the loop switches the very object Editing looks at and a
  // later call would give the opposite answer.
  const bool editing = Editing();
  for (const auto& o : editModeObjects)
    if (o) o->setActive(!editing);
  if (!edit_boxes_script) return;
  if (editing)
    edit_boxes_script->InstantiateObjects();
  else
    edit_boxes_script->DeleteObjects();
}

void Edit_canvas_script::BackToStartMenu() {
  if (edit_boxes_script) edit_boxes_script->SaveLists();
  engine().scenes().loadScene("Editor_SelectionArea");
}
