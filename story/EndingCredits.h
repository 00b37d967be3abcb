#pragma once
// The credits text screen: the first page fades in, a tap shows the second line of the credits
// asset, the next tap swaps in the form that posts the player's words to the maker's server.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Button;
class InputField;
class Text;
}  // namespace tv

class EndingCredits : public tv::Behaviour {
 public:
  static constexpr size_t kMaxMessageChars = 500;
  static inline const std::string kSent = "MESSAGE SENT";
  static inline const std::string kFailed = "FAILED TO SEND. PLEASE TRY AGAIN.";

  std::vector<tv::Ref<tv::Text>> textComps;
  std::string textFile;  // a text resource, one page per line
  std::vector<std::string> lines;
  char spliter = '\n';
  float alphaVal = -0.5f;
  int pressCount = 0;
  std::vector<tv::Ref<tv::GameObject>> wordsOfEncouragement;
  tv::Ref<tv::InputField> inputField;
  tv::Ref<tv::Button> submitButton;
  tv::Ref<tv::Text> onlineStateMsg;

  void awake() override;
  void update() override;
  void SetText(const std::string& s);
  void ExitToMain();
  void SendMessage(tv::Text* content);
  void SendTyped();  // the form's button: sends what the input field holds
  tv::Routine SendToServer(std::string message);

  bool posting() const { return posting_; }
  bool locked() const { return locked_; }

 private:
  void SetFormUsable(bool on);
  bool posting_ = false, locked_ = false;
};
