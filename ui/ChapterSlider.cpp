/*
 * Glides a panel between two local positions and shows one navigation button for each.
 * SkipToChapter only sets the target and restarts the blend; update does the moving.
 */
#include "ui/ChapterSlider.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(ChapterSlider) {
  r.field("ch1NavButton", &ChapterSlider::ch1NavButton);
  r.field("ch2NavButton_1", &ChapterSlider::ch2NavButton_1);
  r.method("SkipToChapter", &ChapterSlider::SkipToChapter);
}

void ChapterSlider::SkipToChapter(int chapterNum) {
  if (chapterNum != 1 && chapterNum != 2) return;
  destPos = chapterNum == 1 ? tv::Vec3(0, 0, 0) : tv::Vec3(kPage2X, 0, 0);
  lerpT = 0;
}

void ChapterSlider::update() {
  // lerpT reaches 1 after 0.2 s. Each blend starts from the current position, not the first one,
  // so the panel covers most of the way early and lands exactly when lerpT is 1.
  lerpT = tv::math::clamp01(lerpT + 5 * engine().time().deltaTime());
  auto place = [](tv::Ref<tv::GameObject>& o, bool on, tv::Vec2 at) {
    if (!o) return;
    o->setActive(on);
    if (auto* r = o->getComponent<tv::RectTransform>(); r && on) r->setAnchoredPosition(at);
  };
  // SkipToChapter stores exactly 0 or kPage2X, so comparing floats for equality works here.
  if (destPos.x == 0) {
    place(ch1NavButton, true, {310, 0});
    place(ch2NavButton_1, false, {});
  } else if (destPos.x == kPage2X) {
    place(ch1NavButton, false, {});
    place(ch2NavButton_1, true, {-310, 0});
  }
  transform()->setLocalPosition(tv::math::lerp(transform()->localPosition(), destPos, lerpT));
}
