#pragma once
// The story-file browser: twenty numbered file buttons, and for a chosen file its story text with
// its audio log, or, while the file is still locked, a looping text-art lock. It sits on the
// overlay's data tab (a choice slides the overlay's panel to the content view) and at the start
// menu's file-content station (a choice glides the menu camera there).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Texture;
class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace tv
class InfoStation_Canvas_script;
class StartMenu_Cam;

class Data_infoTerminal : public tv::Behaviour {
 public:
  static constexpr int kFiles = 20;

  std::vector<tv::Ref<tv::GameObject>> buttons;
  tv::Ref<tv::Text> story_uiText;
  tv::Ref<tv::RectTransform> textRect, ContentRect;
  std::string regFont = "Arial";
  int regFontSize = 21;
  std::string asciiFont = "DejaVu Sans Mono";
  int asciiFontSize = 8;
  tv::Ref<tv::Image> imageComp;
  tv::Ref<tv::Text> fileNumber_text;
  tv::Ref<tv::Button> prevButton, nextButton;
  tv::Ref<tv::Text> log_data_button_text;
  tv::Ref<tv::AudioSource> nextPrevButtonSound;
  tv::Ref<tv::AudioSource> log_asource;
  std::string lock_ascii_textFile;  // text resource, frames split by '<'
  std::string ascii_textFile;
  std::vector<std::string> asciiFiles;
  tv::Ref<InfoStation_Canvas_script> infoStation_script;
  tv::Ref<StartMenu_Cam> startMenu_Cam_script;
  int currentFileNumber = 0;

  // The streaming address of a file index's audio log (the Android package's form) and the file
  // of this machine's streaming folder it stands for ("" when it points anywhere else).
  static std::string LogAddress(int paragraphNum);
  static std::string LocalStreamingPath(const std::string& address);
  // The file index in a button's name, "…(n)"; -1 without one.
  static int IndexInName(const std::string& name);

  void DataButtonPress();
  void SwitchText(const std::string& prevNext);
  void BackButton();
  void Button_vs_Panel_switch(bool buttons_arg);
  void CheckText_or_Ascii(int fileNumber_arg);
  std::string ParseTextFile_returnSection(int paragraphNum);
  void Stop_Log_AudioPlayBack();
  void Set_PrevNext_Interactable();
  void Text_Image_Setting(bool is_text_arg);
  std::string ParseAsciiFile_returnImage(int number);
  // The picture as text art on the browser's wider grid (nothing calls it yet).
  std::string ConvertImageToASCII(const tv::Texture& texture_arg) const;

  tv::Routine LockAsciiAnimation();
  tv::Routine Load_Clip_StreamingAssets(int paragraphNum);
  tv::Routine IterateImages(int arrayIndex);
  tv::Routine Iterate_AsciiFile(int fileNumber);

  void start() override;
  void update() override;

 private:
  bool Unlocked(int fileNumber) const;  // 1-based, as the preferences count
  void ShowLogCaption();
  std::string ownSceneName() const;
  tv::RoutineHandle clipRoutine_;
};
