/*
 * Shows one of three consecutive localized rows starting at kFirstRow; awake draws a starting
 * number and every call to PickRandomEmotion moves on by one.
 */
#include "editor/Emotion_picker.h"

#include <cmath>

#include "core/LocalizationManager.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Emotion_picker) {
  r.field("emotionTitles", &Emotion_picker::emotionTitles);
  r.method("PickRandomEmotion", &Emotion_picker::PickRandomEmotion);
}

void Emotion_picker::awake() {
  textComp = getComponent<tv::Text>();
  randomNum = static_cast<int>(std::nearbyint(engine().random().range(0.0f, 2.0f)));
  PickRandomEmotion();
}

void Emotion_picker::PickRandomEmotion() {
  // The step comes before the display: a drawn 2 wraps to 0 and shows row 90.
  randomNum = randomNum + 1 > 2 ? 0 : randomNum + 1;
  if (textComp)
    textComp->text =
        LocalizationManager::LocalizeWord_ByInt(PrefKeys::language.get(engine().prefs()), kFirstRow + randomNum);
}
