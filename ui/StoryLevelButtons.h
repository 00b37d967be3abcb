#pragma once
// One numbered button of the level selection's scroll row (the object's name is its number):
// shows four achievement marks and opens the level panel on a tap or a short drag.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvents.h"

namespace tv {
class Text;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace tv
class LevelPanel_script;

class StoryLevelButtons : public tv::Behaviour,
                          public tv::BeginDragHandler,
                          public tv::DragHandler,
                          public tv::EndDragHandler,
                          public tv::PointerEnterHandler,
                          public tv::PointerExitHandler {
 public:
  static constexpr float kRowSpacing = 200;
  static constexpr float kShiftPerScene = 90;
  static constexpr float kTapDistance = 50;  // a drag shorter than this still opens the panel

  std::string objName;
  int objName_integer = 0;
  bool named = false;  // the name is a number
  tv::Ref<tv::Text> labelChild;
  tv::Ref<tv::GameObject> levelPanel;
  tv::Ref<LevelPanel_script> levelPanel_script;
  tv::Ref<tv::RectTransform> rect;
  float xPos = 0;
  float origYPos = -170, destYPos = -330, animationSpeed = 12;
  tv::Ref<tv::GameObject> escape_check, undetected_check, less_than_check, hardmode_check;
  std::vector<tv::Ref<tv::Image>> checkImages;  // in that order
  int level = 0;
  std::string timeString_file;  // a text resource; the marks refresh once it has been read
  std::vector<std::string> timeStrings;
  bool fileLoaded = false;
  tv::Color achieved_color{1, 1, 1, 0.8f};
  tv::Color notAchieved_color{1, 1, 1, 0.3f};
  tv::Vec3 oldMousePos{0};
  tv::Ref<tv::ScrollRect> scrollRect;
  bool dragging = false;  // a drag began on the button: its end, not the click, decides

  // x of button n: neighbours 200 apart, the row shifted left by 90 for each scene beyond two.
  static float RowX(int buttonNumber, int sceneCount);
  void SetPosition(int buttonNumber);
  void UpdateTimeAchievement();
  void SendButtonEvent();

  void onBeginDrag(const tv::PointerEvent& e) override;
  void onDrag(const tv::PointerEvent& e) override;
  void onEndDrag(const tv::PointerEvent& e) override;
  void onPointerEnter(const tv::PointerEvent&) override {}
  void onPointerExit(const tv::PointerEvent&) override {}

  void awake() override;
  void start() override;
  void update() override;
};
