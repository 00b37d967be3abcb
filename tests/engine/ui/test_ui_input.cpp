// The UI fed by the input server: mouse, fingers, keys and pad, from a scripted source.
#include "UiFixture.h"

namespace {

using tv::TouchPhase;
using tv::Vec2;
using uitest::World;

struct InputWorld : World {
  InputWorld() : World({}, true) {}
  tv::InputScript& script() { return input->script(); }
  uint64_t next() const { return engine->time().frameCount() + 1; }
};

TEST(UiInput, MouseClicksAndFingerTapsPressButtonsOnce) {
  InputWorld w;
  int clicks = 0;
  w.button(w.canvas(), "Pause", {0, 0}, {100, 100}, &clicks);
  Vec2 p = World::at({0, 0});
  uint64_t f = w.next();
  w.script().mouseMove(f, p.x, p.y);
  w.script().mouseButton(f + 1, 0, true);  // the input server also plays this as a finger
  w.script().mouseButton(f + 2, 0, false);
  w.frames(4);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w.ui->hovered(tv::UiService::kMousePointer)->name, "Pause");

  f = w.next();
  w.script().touch(f, 7, TouchPhase::Began, p.x, p.y);
  w.script().touch(f + 1, 7, TouchPhase::Ended, p.x, p.y);
  w.frames(3);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(w.ui->hovered(7), nullptr);  // a lifted finger hovers nothing

  // A finger dragged off the button before lifting does not click.
  f = w.next();
  w.script().touch(f, 2, TouchPhase::Began, p.x, p.y);
  w.script().touch(f + 1, 2, TouchPhase::Moved, p.x + 300, p.y);
  w.script().touch(f + 2, 2, TouchPhase::Ended, p.x + 300, p.y);
  w.frames(4);
  EXPECT_EQ(clicks, 2);
}

TEST(UiInput, KeysMoveTheSelectionWithRepeatAndSubmitPresses) {
  InputWorld w;
  tv::GameObject* canvas = w.canvas();
  std::vector<tv::Button*> row;
  int clicks[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i)
    row.push_back(w.button(canvas, "B" + std::to_string(i), {i * 150.0f, 0}, {100, 60}, &clicks[i]));

  // Nothing selected: arrow keys steer the avatar, not the menu.
  uint64_t f = w.next();
  w.script().key(f, "right", true);
  w.script().key(f + 1, "right", false);
  w.frames(3);
  EXPECT_EQ(w.ui->selectedGameObject(), nullptr);

  w.ui->setSelectedGameObject(row[0]->gameObject());
  f = w.next();
  w.script().key(f, "right", true);  // one step at once, the next after half a second
  w.frames(20);                      // a third of a second
  EXPECT_EQ(w.ui->selectedGameObject(), row[1]->gameObject());
  w.frames(12);  // past the delay: repeats at ten a second
  EXPECT_EQ(w.ui->selectedGameObject(), row[2]->gameObject());
  w.frames(7);
  EXPECT_EQ(w.ui->selectedGameObject(), row[3]->gameObject());
  f = w.next();
  w.script().key(f, "right", false);
  w.script().key(f + 1, "return", true);
  w.script().key(f + 2, "return", false);
  w.frames(3);
  EXPECT_EQ(clicks[3], 1);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);
}

TEST(UiInput, TypingGoesToTheFocusedFieldAndReturnEndsIt) {
  InputWorld w;
  tv::GameObject* canvas = w.canvas();
  tv::GameObject* go = w.box(canvas, "NameField", {0, 0}, {300, 40});
  auto* field = go->addComponent<tv::InputField>();
  field->textComponent = w.text(go, "Text", "", {0, 0}, {280, 40});
  std::string submitted;
  field->onSubmitted.addListener([&](const std::string& s) { submitted = s; });
  field->activateInputField();
  uint64_t f = w.next();
  w.script().text(f, "tovx");
  w.script().key(f + 1, "backspace", true);
  w.script().key(f + 2, "backspace", false);
  w.script().text(f + 2, "ika");
  w.script().key(f + 3, "return", true);
  w.frames(5);
  EXPECT_EQ(submitted, "tovika");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->textComponent->text, "tovika");
}

}  // namespace
