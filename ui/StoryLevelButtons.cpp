/*
 * Uses the number in the object's name for the label, the row position, the preference keys of the
 * marks and the level handed to the panel. The awake step parses it and wires the button; if
 * parsing fails, start, update and SendButtonEvent return early. Each frame update eases the
 * button between two heights, depending on whether the panel is open. Clicks and short drags both
 * end in SendButtonEvent.
 */
#include "ui/StoryLevelButtons.h"

#include "core/Achievements.h"
#include "core/PrefKeys.h"
#include "core/TextResourceLines.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/LevelPanel_script.h"

TOVIKA_COMPONENT(StoryLevelButtons) {
  r.field("levelPanel", &StoryLevelButtons::levelPanel);
  r.field("escape_check", &StoryLevelButtons::escape_check);
  r.field("undetected_check", &StoryLevelButtons::undetected_check);
  r.field("less_than_check", &StoryLevelButtons::less_than_check);
  r.field("hardmode_check", &StoryLevelButtons::hardmode_check);
  r.field("timeString_file", &StoryLevelButtons::timeString_file);
}

float StoryLevelButtons::RowX(int n, int sceneCount) {
  // With 12 scenes, button 3 lands at 200 * 2 - 90 * 10 = -500, and button 4 at -300.
  return kRowSpacing * (n - 1) - kShiftPerScene * (sceneCount - 2);
}

void StoryLevelButtons::awake() {
  objName = gameObject()->name;
  named = tv::format::parseInt(objName, objName_integer);
  if (!named) {
    engine().log().warn("level button \"" + objName + "\" is not named by a level number; it stays inert");
    return;
  }
  rect = tv::Ref<tv::RectTransform>(getComponent<tv::RectTransform>());
  if (levelPanel) levelPanel_script = tv::Ref<LevelPanel_script>(levelPanel->getComponent<LevelPanel_script>());
  if (transform()->childCount() > 0) {
    labelChild = tv::Ref<tv::Text>(transform()->child(0)->gameObject()->getComponent<tv::Text>());
    if (labelChild) {
      labelChild->text = objName;
      const int n = objName_integer;
      // Longer numbers get a smaller font: 39 for one digit, 35 for two, 30 from 100 up.
      labelChild->fontSize = n <= 9 ? 39 : n < 100 ? 35 : 30;
    }
  }
  // The release of a drag also counts as a click on the button under it; the drag's own end
  // decides instead, so a scroll across the row opens nothing.
  if (tv::Button* b = getComponent<tv::Button>())
    b->onClick.addListener(
        [this] {
          if (!dragging) SendButtonEvent();
        },
        this);
  // The scroll view sits on the great-grandparent: button, content, viewport, view.
  tv::Transform* t = transform();
  // A shallower hierarchy ends the walk at null; scrollRect then stays empty and the drag handlers
  // skip the forwarding.
  for (int i = 0; i < 3 && t; ++i) t = t->parent();
  if (t) scrollRect = tv::Ref<tv::ScrollRect>(t->gameObject()->getComponent<tv::ScrollRect>());
  origYPos = -170;
  destYPos = -330;
  animationSpeed = 12;
  // Must follow the lookup of rect and the setting of origYPos, as it uses both to place the
  // button without animation.
  SetPosition(objName_integer);
}

void StoryLevelButtons::SetPosition(int buttonNumber) {
  const int c = engine().scenes().sceneCountInBuildSettings();
  engine().log().info("scenecount: " + std::to_string(c));
  xPos = RowX(buttonNumber, c);
  if (rect) rect->setAnchoredPosition({xPos, origYPos});
}

void StoryLevelButtons::start() {
  if (!named) return;
  checkImages.clear();
  // A missing object still adds an empty entry, because UpdateTimeAchievement pairs images and
  // marks by index.
  for (tv::Ref<tv::GameObject>* o : {&escape_check, &undetected_check, &less_than_check, &hardmode_check})
    checkImages.emplace_back(*o ? (*o)->getComponent<tv::Image>() : nullptr);
  level = objName_integer;
  achieved_color = tv::Color(1, 1, 1, 0.8f);
  notAchieved_color = tv::Color(1, 1, 1, 0.3f);
  startRoutine(TextResourceLines::Await(engine(), timeString_file, timeStrings, fileLoaded));
}

void StoryLevelButtons::update() {
  if (!named || !rect) return;
  const float target = levelPanel && levelPanel->activeInHierarchy() ? destYPos : origYPos;
  // Moves by a fraction of the remaining distance. At 60 frames a second the factor is 12 / 60 =
  // 0.2, so the first step from -170 towards -330 covers 32 and ends at -202.
  const float y = tv::math::lerp(rect->anchoredPosition().y, target, animationSpeed * engine().time().deltaTime());
  rect->setAnchoredPosition({xPos, y});
  // Repeated each frame, so a changed preference shows without any notification.
  if (fileLoaded) UpdateTimeAchievement();
}

void StoryLevelButtons::UpdateTimeAchievement() {
  tv::Preferences& p = engine().prefs();
  const int n = objName_integer;
  // The order must match the list built in start: escaped, undetected, under par, hard mode.
  const bool marks[4] = {PrefKeys::escapedLevel(n).get(p) == 1, PrefKeys::undetectedLevel(n).get(p) == 1,
                         Achievements::UnderPar(n, PrefKeys::personalRecord(n).get(p)),
                         PrefKeys::escapedLevelHardmode(n).get(p) == 1};
  for (size_t i = 0; i < checkImages.size() && i < 4; ++i)
    if (checkImages[i]) checkImages[i]->color = marks[i] ? achieved_color : notAchieved_color;
}

void StoryLevelButtons::SendButtonEvent() {
  if (!named || !levelPanel) return;
  levelPanel->setActive(true);
  // A second lookup for the case where awake found no panel script.
  if (!levelPanel_script) levelPanel_script = tv::Ref<LevelPanel_script>(levelPanel->getComponent<LevelPanel_script>());
  if (levelPanel_script) {
    // The level is written first because UpdateToNewLevel takes no argument.
    levelPanel_script->level = objName_integer;
    levelPanel_script->UpdateToNewLevel();
  }
}

// The button hears the drag first; the scroll view still moves with it.
void StoryLevelButtons::onBeginDrag(const tv::PointerEvent& e) {
  dragging = true;
  // Holds the button's own position, not the pointer's, so the end of the drag can measure how far
  // the row has scrolled.
  oldMousePos = transform()->position();
  if (scrollRect) scrollRect->onBeginDrag(e);
}

void StoryLevelButtons::onDrag(const tv::PointerEvent& e) {
  if (scrollRect) scrollRect->onDrag(e);
}

void StoryLevelButtons::onEndDrag(const tv::PointerEvent& e) {
  // Stays true until here, so a click delivered before the drag's end is ignored and cannot open
  // the panel a second time.
  dragging = false;
  if (scrollRect) scrollRect->onEndDrag(e);
  const float d = tv::math::distance(oldMousePos, transform()->position());
  engine().log().info("drag distance: " + tv::format::fixed(d, 2));
  // A shift of 49 still opens the panel; 50 does not.
  if (d < kTapDistance) SendButtonEvent();
}
