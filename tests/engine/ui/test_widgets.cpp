// Sliders, toggles, input fields and image fills, as menus and the HUD use them.
#include <cmath>

#include "UiFixture.h"

namespace {

using tv::Vec2;
using uitest::World;

struct SliderRig {
  tv::Slider* slider;
  tv::RectTransform* fill;
  tv::RectTransform* handle;
};

// The usual make-up: a background, a fill area with its fill, a handle area with its handle.
SliderRig makeSlider(World& w, tv::GameObject* parent, Vec2 pos, Vec2 size) {
  tv::GameObject* root = w.box(parent, "Slider", pos, size);
  auto* s = root->addComponent<tv::Slider>();
  tv::GameObject* fillArea = w.element(root, "Fill Area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  tv::GameObject* fill = w.element(fillArea, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->addComponent<tv::Image>()->color = tv::Color(0.9f, 0.2f, 0.2f);
  tv::GameObject* handleArea = w.element(root, "Handle Slide Area", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  tv::GameObject* handle = w.element(handleArea, "Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
  handle->addComponent<tv::Image>();
  s->fillRect = fill->getComponent<tv::RectTransform>();
  s->handleRect = handle->getComponent<tv::RectTransform>();
  s->targetGraphic = handle->getComponent<tv::Image>();
  s->updateVisuals();
  return {s, s->fillRect.get(), s->handleRect.get()};
}

TEST(Slider, CodeChangesFireListenersOnlyWhenTheValueChanges) {
  World w;
  SliderRig r = makeSlider(w, w.canvas(), {0, 0}, {400, 20});
  std::vector<float> heard;
  r.slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });
  r.slider->setValue(0.5f);
  r.slider->setValue(0.5f);                // equal: silent
  r.slider->setValueWithoutNotify(0.25f);  // silent by request
  r.slider->setValue(2.0f);                // clamped to 1
  r.slider->setValue(1.0f);                // already 1 after the clamp: silent
  r.slider->setValue(std::nanf(""));       // ignored
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(r.slider->value(), 1.0f);

  // Whole-number sliders (the campaign loader's checkpoints) round, halves to even.
  r.slider->minValue = 1;
  r.slider->maxValue = 36;
  r.slider->wholeNumbers = true;
  heard.clear();
  r.slider->setValue(4.5f);
  r.slider->setValue(4.4f);  // rounds to the same 4: silent
  r.slider->setValue(5.5f);
  EXPECT_EQ(heard, (std::vector<float>{4.0f, 6.0f}));
  EXPECT_NEAR(r.slider->normalizedValue(), 5.0f / 35.0f, 1e-6f);
}

TEST(Slider, FillAndHandleFollowTheValue) {
  World w;
  SliderRig r = makeSlider(w, w.canvas(), {0, 0}, {400, 20});  // screen x 440..840
  r.slider->setValue(0.25f);
  uitest::expectRect(r.fill->screenRect(), 440, 350, 100, 20, "fill at a quarter");
  EXPECT_NEAR(r.handle->screenRect().center().x, 540, 1e-3f);
  r.slider->direction = tv::Slider::Direction::RightToLeft;
  r.slider->updateVisuals();
  uitest::expectRect(r.fill->screenRect(), 740, 350, 100, 20, "right to left");
  // A filled image as the fill shows the value as its fill amount instead.
  r.slider->direction = tv::Slider::Direction::LeftToRight;
  auto* img = r.fill->getComponent<tv::Image>();
  img->type = tv::Image::Type::Filled;
  img->fillMethod = tv::Image::FillMethod::Horizontal;
  r.slider->setValue(0.75f);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.75f);
  uitest::expectRect(r.fill->screenRect(), 440, 350, 400, 20, "filled image keeps the whole rectangle");
}

TEST(Slider, PointerPressAndDragSetTheValueUnlessNotInteractable) {
  World w;
  SliderRig r = makeSlider(w, w.canvas(), {0, 0}, {400, 20});
  std::vector<float> heard;
  r.slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });
  w.ui->pointerDown(0, {540, 360});  // a press on the track jumps there
  EXPECT_NEAR(r.slider->value(), 0.25f, 1e-5f);
  w.ui->pointerMove(0, {545, 360});  // sliders drag at once, with no threshold
  EXPECT_NEAR(r.slider->value(), 0.2625f, 1e-5f);
  w.ui->pointerMove(0, {2000, 300});  // past the end
  EXPECT_FLOAT_EQ(r.slider->value(), 1.0f);
  w.ui->pointerUp(0, {2000, 300});
  EXPECT_EQ(heard.size(), 3u);

  // Grabbing the handle off-centre does not make it jump.
  r.slider->setValue(0.5f);  // handle centred at x 640
  w.ui->pointerDown(0, {645, 360});
  EXPECT_FLOAT_EQ(r.slider->value(), 0.5f);
  w.ui->pointerMove(0, {685, 360});
  EXPECT_NEAR(r.slider->value(), 0.6f, 1e-5f);
  w.ui->pointerUp(0, {685, 360});

  r.slider->interactable = false;
  w.ui->drag({450, 360}, {800, 360});
  EXPECT_NEAR(r.slider->value(), 0.6f, 1e-5f);

  // Pad: left and right step a tenth of the range on a selected slider.
  r.slider->interactable = true;
  w.ui->setSelectedGameObject(r.slider->gameObject());
  w.ui->navigate(tv::MoveDirection::Right);
  EXPECT_NEAR(r.slider->value(), 0.7f, 1e-5f);
}

TEST(Toggle, ClicksFlipItAndAGroupKeepsOneOn) {
  World w;
  tv::GameObject* canvas = w.canvas();
  tv::GameObject* groupGo = w.element(canvas, "Group", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* group = groupGo->addComponent<tv::ToggleGroup>();
  std::vector<tv::Toggle*> toggles;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    tv::GameObject* go = w.box(groupGo, "T" + std::to_string(i), {i * 100.0f, 0}, {50, 50});
    tv::GameObject* check = w.box(go, "Check", {0, 0}, {30, 30});
    auto* t = go->addComponent<tv::Toggle>();
    t->graphic = check->getComponent<tv::Image>();
    t->toggleTransition = tv::Toggle::ToggleTransition::None;
    t->setIsOnWithoutNotify(i == 0);
    t->setGroup(group);
    t->onValueChanged.addListener([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_FLOAT_EQ(toggles[1]->graphic->rendererColor().a, 0.0f);  // check mark hidden while off

  w.ui->tap(World::at({100, 0}));
  EXPECT_EQ(heard, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_FLOAT_EQ(toggles[1]->graphic->rendererColor().a, 1.0f);
  w.ui->tap(World::at({100, 0}));  // the only one on may not switch off
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_EQ(heard.size(), 2u);
  group->allowSwitchOff = true;
  w.ui->tap(World::at({100, 0}));
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_FALSE(group->anyTogglesOn());
}

struct FieldRig {
  tv::InputField* field;
  tv::Text* text;
  tv::Text* placeholder;
};

FieldRig makeField(World& w, tv::GameObject* parent) {
  tv::GameObject* go = w.box(parent, "NameField", {0, 0}, {300, 40});
  auto* f = go->addComponent<tv::InputField>();
  tv::Text* text = w.text(go, "Text", "", {0, 0}, {280, 40});
  tv::Text* ph = w.text(go, "Placeholder", "Enter a name", {0, 0}, {280, 40});
  f->textComponent = text;
  f->placeholder = ph;
  f->refreshDisplay();
  return {f, text, ph};
}

TEST(InputField, TypingWhileFocusedWithALimitInCodePointsAndSubmit) {
  World w;
  tv::GameObject* canvas = w.canvas();
  FieldRig r = makeField(w, canvas);
  r.field->characterLimit = 5;
  std::vector<std::string> changed, ended, submitted;
  r.field->onValueChanged.addListener([&](const std::string& s) { changed.push_back(s); });
  r.field->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
  r.field->onSubmitted.addListener([&](const std::string& s) { submitted.push_back(s); });

  w.ui->typeText("ignored");  // not focused yet
  EXPECT_EQ(r.field->text(), "");
  EXPECT_TRUE(r.placeholder->enabled());
  w.ui->tap(World::at({0, 0}));
  ASSERT_TRUE(r.field->isFocused());
  w.ui->typeText("กข");  // Thai counts by letters, not bytes
  w.ui->typeText("abcd");
  EXPECT_EQ(r.field->text(), "กขabc");
  EXPECT_EQ(r.text->text, "กขabc");
  EXPECT_FALSE(r.placeholder->enabled());
  w.ui->editKey(static_cast<int>(tv::InputField::Key::Backspace));
  w.ui->typeText("\n\xFF");  // a line feed and a broken byte: the field takes only the replacement
  EXPECT_EQ(r.field->text(), "กขab\xEF\xBF\xBD");
  w.ui->submit();
  EXPECT_FALSE(r.field->isFocused());
  EXPECT_EQ(submitted, (std::vector<std::string>{"กขab\xEF\xBF\xBD"}));
  EXPECT_EQ(ended, submitted);
  EXPECT_EQ(changed.size(), 4u);

  // Code sets text through the same rules; clicking elsewhere ends an edit.
  r.field->setText("far too long");
  EXPECT_EQ(r.field->text(), "far t");
  w.ui->tap(World::at({0, 0}));
  w.ui->typeText("!");
  w.ui->tap(World::at({500, 300}));
  EXPECT_FALSE(r.field->isFocused());
  EXPECT_EQ(ended.back(), "far t");  // full: the "!" did not fit

  // Escape gives back the text from before the edit.
  r.field->characterLimit = 0;
  w.ui->tap(World::at({0, 0}));
  w.ui->typeText("xyz");
  w.ui->cancel();
  EXPECT_EQ(r.field->text(), "far t");
}

TEST(InputField, NumberFieldsKeepOnlyNumbers) {
  World w;
  FieldRig r = makeField(w, w.canvas());
  r.field->contentType = tv::InputField::ContentType::IntegerNumber;
  r.field->activateInputField();
  w.ui->typeText("-1a2-3.5");
  EXPECT_EQ(r.field->text(), "-1235");
  r.field->contentType = tv::InputField::ContentType::DecimalNumber;
  r.field->setText("");
  w.ui->typeText("3.1.4");
  EXPECT_EQ(r.field->text(), "3.14");
}

float polygonArea(const tv::Image::Piece& p) {
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2& u = p.pos[static_cast<size_t>(i)];
    const Vec2& v = p.pos[static_cast<size_t>((i + 1) % 4)];
    a += u.x * v.y - v.x * u.y;
  }
  return std::abs(a) * 0.5f;
}

float coveredArea(const tv::Image& img, const tv::Rect& r) {
  float a = 0;
  for (const auto& p : img.geometry(r)) a += polygonArea(p);
  return a;
}

TEST(Image, FillAmountCoversThatShareOfTheRectangle) {
  // Radial fills turn by angle, so only amounts that split the turn symmetrically cover an
  // exact share of the area.
  struct Case {
    tv::Image::FillMethod method;
    int origin;
    bool clockwise;
    std::vector<float> amounts;
  };
  const std::vector<float> linear = {0.25f, 0.5f, 0.9f, 1.0f};
  const Case cases[] = {
      {tv::Image::FillMethod::Horizontal, tv::Image::OriginLeft, true, linear},
      {tv::Image::FillMethod::Horizontal, tv::Image::OriginRight, true, linear},
      {tv::Image::FillMethod::Vertical, tv::Image::OriginBottom, true, linear},
      {tv::Image::FillMethod::Vertical, tv::Image::OriginTop, true, linear},
      {tv::Image::FillMethod::Radial90, tv::Image::Origin90BottomLeft, true, {0.5f, 1.0f}},
      {tv::Image::FillMethod::Radial90, tv::Image::Origin90TopRight, false, {0.5f, 1.0f}},
      {tv::Image::FillMethod::Radial180, tv::Image::Origin180Bottom, true, {0.25f, 0.5f, 1.0f}},
      {tv::Image::FillMethod::Radial180, tv::Image::Origin180Left, false, {0.25f, 0.5f, 1.0f}},
      {tv::Image::FillMethod::Radial360, tv::Image::Origin360Bottom, true, {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}},
      {tv::Image::FillMethod::Radial360, tv::Image::Origin360Top, false, {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}},
  };
  World w;
  tv::Image* img = w.box(w.canvas(), "Meter", {0, 0}, {200, 80})->getComponent<tv::Image>();
  img->type = tv::Image::Type::Filled;
  const tv::Rect r{-100, -40, 200, 80};
  const float full = 200 * 80;
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin);
    for (float amount : c.amounts) {
      img->fillAmount = amount;
      EXPECT_NEAR(coveredArea(*img, r), full * amount, full * 1e-4f) << what << " amount " << amount;
    }
    img->fillAmount = 0;
    EXPECT_TRUE(img->geometry(r).empty()) << what;
    img->fillAmount = -3;  // out of range is clamped
    EXPECT_TRUE(img->geometry(r).empty()) << what;
  }
}

TEST(Image, QuarterFillsStartWhereTheirOriginSays) {
  World w;
  tv::Image* img = w.box(w.canvas(), "Meter", {0, 0}, {100, 100})->getComponent<tv::Image>();
  img->type = tv::Image::Type::Filled;
  img->fillAmount = 0.25f;
  const tv::Rect r{-50, -50, 100, 100};
  auto centroid = [&] {
    Vec2 sum(0);
    float area = 0;
    for (const auto& p : img->geometry(r)) {
      // Shoelace centroid of the piece (a quad, or a triangle with its last corner twice).
      Vec2 cp(0);
      float a2 = 0;
      for (int i = 0; i < 4; ++i) {
        const Vec2& u = p.pos[static_cast<size_t>(i)];
        const Vec2& v = p.pos[static_cast<size_t>((i + 1) % 4)];
        float cross = u.x * v.y - v.x * u.y;
        a2 += cross;
        cp += (u + v) * cross;
      }
      if (std::abs(a2) < 1e-9f) continue;
      sum += cp / (3.0f * a2) * polygonArea(p);
      area += polygonArea(p);
    }
    return sum / area;
  };
  // The rewind button's meter: radial from the bottom, clockwise, so a quarter is the
  // bottom-left quarter.
  img->fillMethod = tv::Image::FillMethod::Radial360;
  img->fillOrigin = tv::Image::Origin360Bottom;
  Vec2 c = centroid();
  EXPECT_LT(c.x, 0);
  EXPECT_LT(c.y, 0);
  img->fillClockwise = false;  // counter-clockwise: bottom-right
  c = centroid();
  EXPECT_GT(c.x, 0);
  EXPECT_LT(c.y, 0);
  img->fillMethod = tv::Image::FillMethod::Horizontal;
  img->fillOrigin = tv::Image::OriginRight;
  c = centroid();
  EXPECT_NEAR(c.x, 37.5f, 1e-3f);
}

}  // namespace
