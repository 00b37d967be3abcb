#pragma once
// A copy of the main character standing in a scene. Near the avatar it fetches a picture from
// the maker's server and shows it in a speech box with the sender's name and flag; its other
// variant shows a fetched message. Nothing calls its proximity step, so in play it only stands.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Animator;
class Image;
class Text;
class Texture;
}  // namespace tv
class CountryCodes;

class Encouraging_Tovika : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> player, canvas_obj;
  tv::Ref<tv::Image> speechBox, imageBox_in_speechBox, flag_image;
  tv::Ref<tv::Text> message;
  tv::Ref<CountryCodes> countryCodes_script;
  tv::Ref<tv::Animator> anim;
  int frameCounter = 0;
  int frameCounterThresh = 10;
  bool activated = false;
  bool imageLoaded = false;
  float imageLerpVal = 0;
  std::shared_ptr<tv::Texture> tex, flag;

  // The name a picture carries, with a random one for empty and placeholder names.
  std::string DecryptUserName(const tv::Texture& t);
  // The picture's country as a lower-case code; "" when it has none.
  static std::string DecryptBinaryToCountryCode(const tv::Texture& t);
  // Eight random lower-case letters.
  std::string RandomCharacters();
  // Where the flag of a code is read: the streaming folder as the Android package names it.
  static std::string FlagAddress(const std::string& dataPath, const std::string& countryCode);

  void UpdateDontRun();
  tv::Routine FetchOnlineImg();
  tv::Routine FetchOnlineMSG();
  tv::Routine ShowText();
  tv::Routine LoadFlagImage(std::string countryCode);
  void SetColor(float lerpVal);

  void start() override;
};
