/*
 * Runs the survey as routines that cooperate through member flags. Fetch downloads the question
 * list, picks the entry at the station's index and stores its number; SendAnswer_FetchResult waits
 * for that number before asking for the shares. On a first visit an accepted press starts that
 * request with the choice, while a later visit starts it at once without one. The station is saved
 * as answered only after the shares have arrived and the bar has finished moving.
 */
#include "ui/Survey_Questions.h"

#include <cmath>
#include <limits>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/InfoStation_Canvas_script.h"

TOVIKA_COMPONENT(Survey_Questions) {
  r.field("q_ui", &Survey_Questions::q_ui);
  r.field("a1_ui", &Survey_Questions::a1_ui);
  r.field("a2_ui", &Survey_Questions::a2_ui);
  r.field("a1_percent_text", &Survey_Questions::a1_percent_text);
  r.field("a2_percent_text", &Survey_Questions::a2_percent_text);
  r.field("onlineStatus_text", &Survey_Questions::onlineStatus_text);
  r.field("survey_percent_image", &Survey_Questions::survey_percent_image);
  r.field("a1_button", &Survey_Questions::a1_button);
  r.field("a2_button", &Survey_Questions::a2_button);
  r.field("intro_msg_group", &Survey_Questions::intro_msg_group);
  r.field("survey_content_group", &Survey_Questions::survey_content_group);
  r.method("Answer_Button_Press", &Survey_Questions::Answer_Button_Press);
  r.method("ShowSurvey", &Survey_Questions::ShowSurvey);
}

std::string Survey_Questions::serverUrl;

namespace {
const tv::Color kDim(1, 1, 1, 0.3f);

void setText(const tv::Ref<tv::Text>& t, const std::string& s) {
  if (!t) return;
  t->supportRichText = false;  // the server's words are plain text
  t->text = s;
}

// Accepts one to twelve digits after trimming, with no sign or decimal point. The length limit
// keeps each count below 10^12, so neither the multiplication nor the later sum of two counts can
// overflow. On failure out is left untouched.
bool parseCount(const std::string& s, long long& out) {
  const std::string t = tv::format::trim(s);
  if (t.empty() || t.size() > 12) return false;
  long long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}
}  // namespace

void Survey_Questions::awake() {
  group = getComponent<tv::CanvasGroup>();
  setText(q_ui, "LOADING QUESTION...");
  setText(a1_ui, "--");
  setText(a2_ui, "--");
  setText(a1_percent_text, "");
  setText(a2_percent_text, "");
}

void Survey_Questions::start() {
  tv::Engine& e = engine();
  tv::Settings* s = tv::Settings::install(e);
  serverUrl = s ? s->url("makerServer", "/survey.php?fetch=1") : "";
  surveyStationNum = PrefKeys::surveyStationNum.get(e.prefs());
  // Read once and kept for the whole visit, so saving the answer later does not turn this visit
  // into a repeat one.
  previouslyAnswered = PrefKeys::stationAnswered(surveyStationNum).get(e.prefs()) == 1;
  overlay = engine().findObjectOfType<InfoStation_Canvas_script>();
  showWithTheTab();
  // Needed on both paths: a repeat visit also has to show the question and learn its number.
  startRoutine(Fetch());
  if (previouslyAnswered) {
    if (intro_msg_group) intro_msg_group->setActive(false);
    if (survey_content_group) survey_content_group->setActive(true);
    // Stops the idle swing in update, which would otherwise overwrite the fill that the result
    // routine animates.
    answered = true;
    for (tv::Button* b : {a1_button.get(), a2_button.get()})
      if (b) b->interactable = false;
    dim(a1_ui.get());
    dim(a2_ui.get());
    // False leaves the choice out of the request, so a repeat visit asks for the shares without
    // sending an answer.
    startRoutine(SendAnswer_FetchResult(false));
  } else {
    if (intro_msg_group) intro_msg_group->setActive(true);
    if (survey_content_group) survey_content_group->setActive(false);
    startRoutine(WaitForAnswer());
  }
}

// Without an overlay the survey is shown. With one, the tab image must exist and be active, and
// its button, if present, must be interactable. Hiding works through the group's alpha and input
// flags, so the object itself is not deactivated.
void Survey_Questions::showWithTheTab() {
  if (!group) return;
  bool open = true;
  if (overlay) {
    tv::Image* tab = overlay->survey_button_img.get();
    tv::Button* b = tab ? tab->getComponent<tv::Button>() : nullptr;
    open = tab && tab->gameObject()->activeInHierarchy() && (!b || b->interactable);
  }
  group->alpha = open ? 1.0f : 0.0f;
  group->blocksRaycasts = open;
  group->interactable = open;
}

void Survey_Questions::update() {
  showWithTheTab();
  if (answered || !survey_percent_image) return;
  // Swings the bar between 0 and 1 about every 3.14 seconds while no answer is in. Unscaled time
  // keeps it moving when game time is slowed or stopped.
  survey_percent_image->fillAmount = static_cast<float>(std::sin(2 * engine().time().unscaledTime()) * 0.5 + 0.5);
}

void Survey_Questions::ShowSurvey() {
  if (intro_msg_group) intro_msg_group->setActive(false);
  if (survey_content_group) survey_content_group->setActive(true);
}

void Survey_Questions::dim(tv::Text* t) {
  if (t) t->color = kDim;
}

void Survey_Questions::CheckOnlineStatus(const std::string& err) {
  if (err.empty()) {
    setText(onlineStatus_text, "ONLINE CONNECTED");
    return;
  }
  engine().log().info(err);
  setText(onlineStatus_text, "CONNECTION ERROR - UNABLE TO RETRIEVE COMMUNITY CONSENSUS");
}

// Keeps as many leading pieces as there are non-empty ones. If "x-y-" splits into "x", "y" and an
// empty end, two have text and the resize drops the last, leaving "x" at index 0 and "y" at 1.
void Survey_Questions::ParseQuestionsString(const std::string& input) {
  std::vector<std::string> pieces = tv::format::split(input, q_n_a_separator);
  size_t n = 0;
  for (const std::string& p : pieces) n += !p.empty();
  pieces.resize(std::min(n, pieces.size()));
  q_n_a = pieces;
}

bool Survey_Questions::ParseSingleQuestion(const std::string& input) {
  std::vector<std::string> f = tv::format::split(input, single_q_separator);
  if (f.size() < 4) {
    engine().log().info("survey: the entry of station " + std::to_string(surveyStationNum) + " is not a question");
    return false;
  }
  singleQuestionParse = f;
  int n = 0;
  // Zero doubles as "no number yet", the value on which SendAnswer_FetchResult keeps waiting.
  questionNum = tv::format::parseInt(tv::format::trim(f[0]), n) ? n : 0;
  question_string = f[1];
  answer1_string = f[2];
  answer2_string = f[3];
  return true;
}

void Survey_Questions::assignToUIText() {
  setText(q_ui, question_string);
  setText(a1_ui, answer1_string);
  setText(a2_ui, answer2_string);
}

tv::Routine Survey_Questions::Fetch() {
  co_await tv::wait::realSeconds(0.1f);
  auto req = tv::WebRequest::get(serverUrl);
  co_await tv::wait::done(req);
  CheckOnlineStatus(req->error);
  if (!req->error.empty()) co_return;
  ParseQuestionsString(req->text());
  // Station numbers count from 0 into the list. The negative test comes before the cast, which
  // would turn -1 into a huge index.
  if (surveyStationNum < 0 || static_cast<size_t>(surveyStationNum) >= q_n_a.size()) {
    engine().log().info("survey: no question for station " + std::to_string(surveyStationNum));
    co_return;
  }
  if (!ParseSingleQuestion(q_n_a[static_cast<size_t>(surveyStationNum)])) co_return;
  assignToUIText();
  // Set last, once the number and texts are in place, because from here on a press counts as an
  // answer. The early exits above leave it false.
  questionFetched = true;
}

tv::Routine Survey_Questions::WaitForAnswer() {
  while (!answered) co_await tv::wait::nextFrame();
}

void Survey_Questions::Answer_Button_Press(int choice_arg) {
  // A repeat visit cannot answer, and neither can a second press after an accepted one.
  if (previouslyAnswered || (answered && questionFetched)) return;
  if (!pointEarned) {
    pointEarned = true;
    tv::Preferences& p = engine().prefs();
    PrefKeys::surveyPoints.set(p, PrefKeys::surveyPoints.get(p) + 1);
  }
  // Before the question is here a press only earns the point: there is nothing to answer yet.
  if (!questionFetched || (choice_arg != 1 && choice_arg != 2)) return;
  for (tv::Button* b : {a1_button.get(), a2_button.get()})
    if (b) b->interactable = false;
  answerChoice_num = choice_arg;
  // Dims the answer that was not chosen: choice 2 fades the first text, choice 1 the second.
  dim(choice_arg == 2 ? a1_ui.get() : a2_ui.get());
  // Set before the routine starts, so the swing halts and the result animation begins from
  // wherever the bar stopped.
  answered = true;
  startRoutine(SendAnswer_FetchResult(true));
}

// A reply of "1:2" gives r = 0.333 and the percentages 33 and 67. The second is the remainder, so
// the pair adds up to 100 even after rounding; "1:7" is 12.5 percent, which the default
// half-to-even rounding turns into 12 and 88. Refusing a sum of 0 avoids a division by zero, and
// on failure the outputs stay unchanged.
bool Survey_Questions::Shares(const std::string& reply, float& r, int& p1, int& p2) {
  const std::vector<std::string> f = tv::format::split(reply, ':');
  long long c1 = 0, c2 = 0;
  if (f.size() != 2 || !parseCount(f[0], c1) || !parseCount(f[1], c2) || c1 + c2 == 0) return false;
  r = static_cast<float>(static_cast<double>(c1) / static_cast<double>(c1 + c2));
  p1 = static_cast<int>(std::nearbyint(static_cast<double>(r) * 100.0));
  p2 = 100 - p1;
  return true;
}

tv::Routine Survey_Questions::SendAnswer_FetchResult(bool result_input) {
  while (questionNum == 0) co_await tv::wait::nextFrame();
  tv::Settings* s = tv::Settings::install(engine());
  std::string query = "/survey.php?question_num=" + std::to_string(questionNum);
  if (result_input) query += "&choice_num=" + std::to_string(answerChoice_num);
  auto req = tv::WebRequest::get(s ? s->url("makerServer", query) : "");
  co_await tv::wait::done(req);
  CheckOnlineStatus(req->error);
  setText(onlineStatus_text, "OTHER EMPLOYEES ANSWERED...");
  float r = 0;
  int p1 = 0, p2 = 0;
  if (!req->error.empty() || !Shares(req->text(), r, p1, p2)) {
    if (req->error.empty()) engine().log().info("survey: the result is not two counts");
    co_return;
  }
  setText(a1_percent_text, std::to_string(p1) + "%");
  setText(a2_percent_text, std::to_string(p2) + "%");
  const float f0 = survey_percent_image ? survey_percent_image->fillAmount : 0;
  // Takes 21 steps, one at each frame's end, from the current fill to r. From 0.2 to 0.75, step 10
  // gives 0.475. The last step assigns r itself, so float rounding cannot leave the bar slightly
  // off.
  for (int i = 0; i <= 20; ++i) {
    co_await tv::wait::endOfFrame();
    if (survey_percent_image) survey_percent_image->fillAmount = i == 20 ? r : tv::math::lerp(f0, r, i * 0.05f);
  }
  // Reached only after valid shares; a failed request or unreadable reply returns earlier and
  // leaves the station unanswered for the next visit.
  PrefKeys::stationAnswered(surveyStationNum).set(engine().prefs(), 1);
}
