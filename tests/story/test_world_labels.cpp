// World labels, the lined note and the device: where a zone's caption goes (its own canvas or
// the rig's), its font by language, what it hides, what it does without its pieces; the note's
// taps; the device's flight in whole hundredths.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioScript.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "story/Info_collider.h"
#include "story/LinedPaperScript.h"
#include "story/Multipurpose_device_script.h"
#include "support/AvatarWorld.h"

namespace {

using tv::test::AvatarWorld;

// A level with one caption zone at (10, 0, 6) and the avatar 1.5 above it. Tests adjust the zone's
// fields after construction and then call onTriggerEnter themselves with `body`, so the zone must
// not have fired before that.
struct ZoneWorld : AvatarWorld {
  Info_collider* zone = nullptr;
  tv::BoxCollider* body = nullptr;
  explicit ZoneWorld(const std::string& language = "EN", bool audio = true) : AvatarWorld("split_0") {
    PrefKeys::language.set(e().prefs(), language);
    if (audio) make("AudioFolder", "AudioFolder")->addComponent<AudioScript>();
    tv::GameObject* z = make("Zone", "Untagged", tv::Vec3(10, 0, 6));
    z->addComponent<tv::BoxCollider>();
    zone = z->addComponent<Info_collider>();
    zone->col_text = "ZONE 3";
    zone->textSize = 26;
    zone->TextOffsetPos = tv::Vec3(0, 0.5f, 0);
    build(tv::Vec3(10, 1.5f, 6));
    // The avatar exists only after build(), and build() gives it a capsule only when a navigation
    // mesh is installed, which this world doesn't do. This box is the collider handed to the zone
    // as the one entering.
    body = player->addComponent<tv::BoxCollider>();
    frames(1);
  }
  tv::Text* caption() {
    if (zone->InstantiateCanvas) return zone->overviewCanvas_text.get();
    return rig->overviewText.get();
  }
  tv::Vec3 captionAt() {
    // Without a canvas the position is (-999, -999, -999), which matches no expected place, so a
    // position check fails instead of following a null pointer.
    tv::GameObject* c = zone->InstantiateCanvas ? zone->overviewCanvas.get() : rig->overviewCanvas_obj.get();
    return c ? c->transform().position() : tv::Vec3(-999);
  }
};

TEST(WorldLabel, TheCaptionGoesToItsOwnCanvasOrTheRigsAndLiesFlat) {
  struct Case {
    bool own, levelEnd;
    tv::Vec3 at;
  };
  // Own canvas: 4 to -x (12 to +x for a level end) at the offset's height + 0.09999996; the rig:
  // the zone's x and z, at the avatar's height - 0.55 + the offset's.
  for (Case k : {Case{true, false, {6, 0.5f + 0.09999996f, 6}}, Case{true, true, {22, 0.5f + 0.09999996f, 6}},
                 Case{false, false, {10, 0.5f + 1.5f - 0.55f, 6}}}) {
    SCOPED_TRACE(testing::Message() << "own " << k.own << " level end " << k.levelEnd);
    // Each case needs a fresh world because a zone fires only once. With the zone at x 10, the
    // cases expect x 10 - 4 = 6, x 10 + 12 = 22, and on the rig a height of 0.5 + 1.5 - 0.55 =
    // 1.45.
    ZoneWorld w;
    w.zone->InstantiateCanvas = k.own;
    w.zone->levelEndText = k.levelEnd;
    w.zone->onTriggerEnter(*w.body);
    // The caption is typed out over several frames, so the full "ZONE 3" can be compared only
    // after enough of them have run.
    w.frames(20);
    ASSERT_TRUE(w.caption());
    EXPECT_EQ(w.caption()->text, "ZONE 3");
    EXPECT_EQ(w.caption()->fontSize, 26);
    EXPECT_TRUE(tv::math::approxEqual(w.captionAt(), k.at)) << w.captionAt().x << " " << w.captionAt().y;
    tv::GameObject* c = k.own ? w.zone->overviewCanvas.get() : w.rig->overviewCanvas_obj.get();
    // A quarter turn about x lays the canvas parallel to the floor.
    EXPECT_TRUE(tv::math::approxEqual(c->transform().eulerAngles(), tv::Vec3(90, 0, 0)));
    if (k.levelEnd) {
      EXPECT_EQ(w.caption()->alignment, tv::TextAnchor::MiddleLeft);
    }
  }
}

TEST(WorldLabel, FontByLanguageHiddenObjectsAndOneFiring) {
  for (const char* lang : {"EN", "TH"}) {
    SCOPED_TRACE(lang);
    ZoneWorld w(lang);
    w.zone->InstantiateCanvas = true;
    tv::GameObject* hidden = w.make("Hint");
    // The zone lists itself among the objects to hide, to check that it skips itself while still
    // hiding the others.
    w.zone->disableObjs = {hidden, w.zone->gameObject()};
    auto* extra = w.make("Extra")->addComponent<tv::BoxCollider>();
    w.zone->boxColliders = {extra};
    w.zone->onTriggerEnter(*w.body);
    // Kept from the first entry: if the second one built another canvas, the pointer compared
    // below would differ.
    tv::GameObject* first = w.zone->overviewCanvas.get();
    w.zone->onTriggerEnter(*w.body);
    w.frames(2);
    EXPECT_EQ(w.zone->overviewCanvas.get(), first) << "fires once";
    // `lang` is a char pointer, so it is wrapped in a string to compare the letters and not the
    // addresses.
    EXPECT_EQ(w.caption()->font, std::string(lang) == "EN" ? w.zone->roboto : w.zone->arial);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(w.zone->gameObject()->activeSelf()) << "the zone itself stays";
    EXPECT_FALSE(w.zone->getComponent<tv::BoxCollider>()->enabled());
    EXPECT_FALSE(extra->enabled());
  }
}

TEST(WorldLabel, AnEmptyTextEndsAtOnceAndAMissingHubIsSaidOnce) {
  ZoneWorld w("EN", false);
  w.zone->InstantiateCanvas = true;
  w.zone->col_text.clear();
  w.zone->onTriggerEnter(*w.body);
  // No frame has run since the trigger, so an empty text has to finish inside onTriggerEnter
  // itself.
  EXPECT_TRUE(w.zone->textShowed) << "nothing to type";
  ZoneWorld v("EN", false);
  v.zone->InstantiateCanvas = true;
  v.zone->onTriggerEnter(*v.body);
  v.frames(20);
  EXPECT_EQ(v.caption()->text, "ZONE 3") << "types silently";
  EXPECT_TRUE(v.zone->textShowed);
  // The text has six characters, yet the missing folder is logged once, not once per character.
  EXPECT_EQ(v.e().log().count("no AudioFolder"), 1);
}

// A note with its paper canvas, without the avatar or the camera rig: build() is never called, so
// those pointers stay null and bump() supplies its own player object.
struct Paper : AvatarWorld {
  LinedPaperScript* note = nullptr;
  tv::GameObject* canvas = nullptr;
  tv::Transform* img = nullptr;
  Paper() : AvatarWorld("split_0") {
    canvas = make("PaperCanvas");
    canvas->setActive(false);
    for (const char* n : {"Image", "Text"})
      e().createObject(n, &canvas->transform())->addComponent<tv::RectTransform>();
    // Children keep the order of the loop above, so child 0 is "Image", the part whose scale the
    // test watches.
    img = canvas->transform().child(0);
    tv::GameObject* n = make("Note");
    n->addComponent<tv::BoxCollider>();
    note = n->addComponent<LinedPaperScript>();
    note->PaperCanvas = canvas;
    frames(1);
  }
  void bump() {
    tv::Collision c;
    c.gameObject = make("Avatar", "Player");
    note->onCollisionEnter(c);
  }
  // Schedules a press for the next frame and a release for the one after: at frame count 10 they
  // land on 11 and 12. Nothing happens until frames run, and at least two are needed for the whole
  // tap.
  void tap() {
    auto& s = input->script();
    s.mouseButton(nextFrame(), 0, true);
    s.mouseButton(nextFrame() + 1, 0, false);
  }
};

// The first tap falls on frames 4 and 5 after the bump, while the paper is still growing. By frame
// 13 it must be at full scale, and only a tap from then on may shrink it.
TEST(LinedNote, ATapWhileOpeningDoesNothingAndATapWhenOpenClosesItForGood) {
  Paper p;
  EXPECT_EQ(p.img->localScale(), tv::Vec3(0));
  p.bump();
  EXPECT_TRUE(p.canvas->activeSelf());
  p.frames(3);
  p.tap();
  p.frames(2);
  EXPECT_TRUE(p.canvas->activeSelf());
  p.frames(8);
  EXPECT_EQ(p.img->localScale(), tv::Vec3(1)) << "the tap mid-opening was ignored";
  EXPECT_TRUE(p.note->AlreadyInteractedWith);
  p.tap();
  p.frames(5);
  EXPECT_LT(p.img->localScale().x, 1);
  p.frames(8);
  EXPECT_FALSE(p.canvas->activeSelf());
  EXPECT_EQ(p.img->localScale(), tv::Vec3(0));
  p.bump();
  EXPECT_FALSE(p.canvas->activeSelf()) << "it opens once";
}

TEST(DevicePickup, FliesToTheAvatarInAHundredAndOneStepsThenGoes) {
  AvatarWorld w("split_0");
  tv::GameObject* player = w.make("Player", "Player", tv::Vec3(4, 0, 0));
  auto* body = player->addComponent<tv::BoxCollider>();
  tv::GameObject* dev = w.make("Device");
  dev->transform().setLocalScale(tv::Vec3(10));
  dev->addComponent<tv::BoxCollider>()->setIsTrigger(true);
  tv::GameObject* phone = w.e().createObject("Phone", &dev->transform());
  auto* label = w.make("Label")->addComponent<tv::Text>();
  auto* device = dev->addComponent<Multipurpose_device_script>();
  device->phoneModel = phone;
  device->text = label;
  w.frames(30);
  EXPECT_NEAR(phone->transform().localEulerAngles().y, 30, 0.01f) << "a degree a physics step";
  device->onTriggerEnter(*body);
  // Collects each distinct scale, beginning with the 10 before the flight. A hundred steps of 0.1
  // down to 0 add a hundred entries, hence 101; a step too many or too few changes the count.
  std::vector<float> scales{dev->transform().localScale().x};
  // The limit of 400 frames ends the loop if the device never switches itself off, and the check
  // after it then fails.
  for (int i = 0; i < 400 && dev->activeSelf(); ++i) {
    w.frames(1);
    const float s = dev->transform().localScale().x;
    if (s != scales.back()) scales.push_back(s);
    if (i == 60) {
      EXPECT_EQ(label->text, "MPD ACQUIRED");
    }
  }
  EXPECT_FALSE(dev->activeSelf());
  EXPECT_EQ(scales.size(), 101u) << "10, 9.9, ..., 0";
  EXPECT_FLOAT_EQ(scales.back(), 0);
  EXPECT_FLOAT_EQ(label->color.a, 0);
  // The device started at the origin and the player stands at x 4, so this holds only if the
  // flight covered the whole distance.
  EXPECT_LT(glm::distance(dev->transform().position(), player->transform().position()), 0.01f);
}

}  // namespace
