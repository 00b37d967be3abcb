// A menu built from a scene description, as the game's scenes build their canvases.
#include "UiFixture.h"
#include "engine/scene/SceneManager.h"

namespace {

TEST(UiScene, ASceneDescriptionBuildsAWorkingCanvas) {
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/ui";
  uitest::World w(o);
  ASSERT_TRUE(w.engine->scenes().loadBuildList());
  w.engine->scenes().loadScene("menu");
  w.frames(1);
  tv::Log& log = w.engine->log();
  // Everything binds; only the sprite that is not there is reported.
  EXPECT_EQ(log.count("scene menu"), 1);
  EXPECT_TRUE(log.contains("no sprite at sprites/nowhere"));

  auto* canvas = w.engine->find("Canvas")->getComponent<tv::Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 2);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  auto* title = w.engine->find("Canvas/Panel/Title")->getComponent<tv::Text>();
  EXPECT_EQ(title->alignment, tv::TextAnchor::UpperCenter);
  uitest::expectRect(title->rectTransform()->screenRect(), 340, 620, 600, 80, "title");

  tv::GameObject* play = w.engine->find("Canvas/Panel/PlayButton");
  auto* img = play->getComponent<tv::Image>();
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(img->sprite->texture->width(), 8);
  EXPECT_EQ(img->type, tv::Image::Type::Sliced);
  EXPECT_EQ(img->geometry(img->rectTransform()->rect()).size(), 9u);
  w.ui->pointerMove(0, {640, 460});  // over the label, which lets the pointer through
  w.frames(1);
  EXPECT_EQ(img->rendererColor(), tv::Color(1, 1, 0, 1));  // the scene's own highlight, at once
  int clicks = 0;
  play->getComponent<tv::Button>()->onClick.addListener([&] { ++clicks; });
  w.ui->tap({640, 460});
  EXPECT_EQ(clicks, 1);

  auto* volume = w.engine->find("Canvas/Panel/Volume")->getComponent<tv::Slider>();
  EXPECT_FLOAT_EQ(volume->value(), 3.0f);
  EXPECT_NEAR(volume->fillRect->screenRect().width, 120, 1e-3f);
  auto* mute = w.engine->find("Canvas/Panel/Mute")->getComponent<tv::Toggle>();
  EXPECT_FALSE(mute->isOn());
  EXPECT_FLOAT_EQ(mute->graphic->rendererColor().a, 0.0f);
  auto* name = w.engine->find("Canvas/Panel/Name")->getComponent<tv::InputField>();
  EXPECT_EQ(name->textComponent->text, "UNKNOWN");

  // The group's alpha halves everything it draws.
  for (const auto& q : w.ui->collect()) EXPECT_LE(q.color.a, 0.5f + 1e-5f);
}

}  // namespace
