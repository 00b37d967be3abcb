#pragma once
// The doodle gallery: the player's twenty drawings ("<persistent>/doodles/<n>.png", 256 by 256,
// row 0 at the bottom) as buttons; a tap enlarges one and types a mock diagnosis picked by the
// colours of a few of its pixels, another tap shrinks it back. Quitting reopens the overlay on
// its doodle tab.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace tv {
class Button;
class Image;
class RectTransform;
class Text;
class Texture;
}  // namespace tv

class LocalDoodles_Canvas : public tv::Behaviour {
 public:
  static constexpr int imgCount = 20;
  static constexpr int kSide = 256;
  static constexpr size_t kMaxFileBytes = 1 << 20;
  static constexpr int kOverlayScene = 10;

  std::vector<tv::Ref<tv::RectTransform>> buttonRects;
  std::vector<tv::Ref<tv::Button>> buttonComps;
  std::vector<tv::Ref<tv::Image>> button_imgs;
  std::vector<tv::Ref<tv::Button>> blankButtons;
  tv::Vec2 buttonSize_orig{0}, clickedButtonPosition{-260, 0}, maxSize{450, 253};
  tv::Ref<tv::RectTransform> diagnosisPanel_rectTrans;
  tv::Ref<tv::Text> diagnosisText, percentageText;
  tv::Vec3 disagnosisPanel_fullSize{1};
  std::string mentalConditions;  // the word table's resource path
  std::vector<std::string> mentalConditions_array;
  std::vector<std::shared_ptr<tv::Texture>> raw_texture;
  tv::Ref<tv::Button> clickedButton;
  tv::Ref<tv::GameObject> quitButton;

  void awake() override;
  void start() override;

  // `index` is the doodle button's number, -1 for the diagnosis panel.
  void Button_Click(int index);
  void QuitScene();
  static bool Check_BlankPicture(const tv::Texture& image);
  // Doodle bytes as a 256 by 256 picture; null (with the reason in `why`, empty for an empty
  // file) for anything too big, of another size or not a picture.
  static std::shared_ptr<tv::Texture> DecodeDoodle(const std::string& bytes, std::string& why);
  // Word-table entry i; "" (logged) past the end.
  std::string Condition(size_t i);

  tv::Routine Set_LocalImages_To_ImgComp();
  tv::Routine StartUp_Animation(bool opening);
  tv::Routine GraduallyChangeButtonSize(int button, tv::Vec2 startSize, tv::Vec2 endSize, tv::Vec2 startPos,
                                        tv::Vec2 endPos, bool shrinking);
  tv::Routine Start_Diagnosis(int doodle);

  std::string DoodlePath(int i) const;
  bool Loaded(int i) const { return i >= 0 && i < imgCount && loaded_[static_cast<size_t>(i)]; }

 private:
  bool isBlank(const tv::Button* b) const;
  void setClickable(int i, bool on);
  void stopAll();
  std::vector<bool> loaded_ = std::vector<bool>(imgCount, false);
  int nextToLoad_ = 0;
  tv::RoutineHandle loader_, anim_, diag_, resize_;
};
