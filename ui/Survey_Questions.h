#pragma once
// The survey of an info station, on tab 1 of the terminal overlay: one two-choice question from
// the maker's server. A first visit answers it for one upgrade point and sees how all players
// chose; a later visit sees the shares only. It runs before the overlay's grid, which marks the
// station visited in its own start, so a first visit still reads as unanswered here.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace tv

class InfoStation_Canvas_script;

class Survey_Questions : public tv::Behaviour {
 public:
  // The question list's address (the maker's server), shared by every survey.
  static std::string serverUrl;
  char q_n_a_separator = '-';
  char single_q_separator = ':';
  std::vector<std::string> q_n_a;
  std::vector<std::string> singleQuestionParse;
  int surveyStationNum = 0;
  int questionNum = 0;
  std::string question_string, answer1_string, answer2_string;
  tv::Ref<tv::Text> q_ui, a1_ui, a2_ui, a1_percent_text, a2_percent_text, onlineStatus_text;
  tv::Ref<tv::Image> survey_percent_image;
  tv::Ref<tv::Button> a1_button, a2_button;
  int answerChoice_num = 0;
  bool answered = false, questionFetched = false, previouslyAnswered = false;
  bool pointEarned = false;  // one upgrade point per survey, however often it is pressed
  tv::Ref<tv::GameObject> intro_msg_group, survey_content_group;
  // On the overlay the survey shows only once its tab opens: not over the grid, not in a hack.
  tv::Ref<InfoStation_Canvas_script> overlay;
  tv::Ref<tv::CanvasGroup> group;

  void Answer_Button_Press(int choice_arg);
  tv::Routine Fetch();
  tv::Routine SendAnswer_FetchResult(bool result_input);
  tv::Routine WaitForAnswer();
  void CheckOnlineStatus(const std::string& wwwErrorMessage);
  void ParseQuestionsString(const std::string& input_string);
  // False when the entry has fewer than four fields (nothing is taken from it).
  bool ParseSingleQuestion(const std::string& input_string);
  void assignToUIText();
  // Shows the survey (the introduction's button).
  void ShowSurvey();
  // The shares of a "c1:c2" result: false for anything but two counts with a sum above 0.
  static bool Shares(const std::string& reply, float& r, int& p1, int& p2);

  int executionOrder() const override { return -50; }
  void awake() override;
  void start() override;
  void update() override;

 private:
  void dim(tv::Text* t);
  void showWithTheTab();
};
