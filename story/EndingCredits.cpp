/*
 * Splits a text resource into pages and lets mouse presses, counted in pressCount, choose what is
 * shown: the fading first text, then lines[1], then the message form. The state for the current
 * count is applied again on every frame. The form's button leads through SendTyped to
 * SendToServer, which posts one message at a time and locks the form after a success.
 */
#include "story/EndingCredits.h"

#include "core/PrefKeys.h"
#include "core/TypedText.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(EndingCredits) {
  r.field("textComps", &EndingCredits::textComps);
  r.field("textFile", &EndingCredits::textFile);
  r.field("wordsOfEncouragement", &EndingCredits::wordsOfEncouragement);
  r.field("inputField", &EndingCredits::inputField);
  r.field("submitButton", &EndingCredits::submitButton);
  r.field("onlineStateMsg", &EndingCredits::onlineStateMsg);
  r.method("ExitToMain", &EndingCredits::ExitToMain);
  r.method("SendTyped", &EndingCredits::SendTyped);
}

void EndingCredits::awake() {
  const std::string all = engine().resources().loadText(textFile).value_or("");
  lines = tv::format::split(all, spliter);
  // update reads lines[1] without checking, so at least two entries must exist even when the
  // resource is missing or short.
  if (lines.size() < 2) {
    engine().log().warn("EndingCredits: the credits \"" + textFile + "\" hold " + std::to_string(lines.size()) +
                        " line(s); the second page stays empty");
    lines.resize(2);
  }
  for (tv::Text* t : tv::alive(textComps)) {
    t->gameObject()->setActive(true);
    t->color.a = 0;
  }
  for (tv::GameObject* g : tv::alive(wordsOfEncouragement)) g->setActive(false);
  // Limits typing only; SendToServer cuts again because SendMessage can pass text from elsewhere.
  if (inputField) inputField->characterLimit = static_cast<int>(kMaxMessageChars);
}

void EndingCredits::SetText(const std::string& s) {
  for (tv::Text* t : tv::live(textComps)) t->text = s;
}

void EndingCredits::update() {
  if (pressCount == 0) {
    // Starting at -0.5 and gaining a third per second, the text stays invisible for 1.5 s and is
    // opaque after 4.5 s.
    alphaVal += engine().time().deltaTime() / 3;
    for (tv::Text* t : tv::live(textComps)) t->color = tv::Color(0, 0, 0, alphaVal);
  }
  tv::Input* in = engine().service<tv::Input>();
  // Presses before the fade is complete are ignored. A third press moves the count past both
  // branches below, which leaves the form as it is.
  if (in && in->getMouseButtonDown(0) && alphaVal >= 1) ++pressCount;
  if (pressCount == 1) {
    SetText(lines[1]);
    for (tv::Text* t : tv::live(textComps)) t->color = tv::Color(0, 0, 0, 1);
  } else if (pressCount == 2) {
    for (tv::Text* t : tv::live(textComps)) t->color.a = 0;
    for (tv::GameObject* g : tv::alive(wordsOfEncouragement)) g->setActive(true);
  }
}

void EndingCredits::ExitToMain() {
  PrefKeys::SelectedLevel.set(engine().prefs(), 0);
  engine().scenes().loadScene("loadingScreen");
}

void EndingCredits::SendMessage(tv::Text* content) {
  if (content) startRoutine(SendToServer(content->text));
}

void EndingCredits::SendTyped() {
  if (inputField) startRoutine(SendToServer(inputField->text()));
}

void EndingCredits::SetFormUsable(bool on) {
  if (inputField) inputField->interactable = on;
  if (submitButton) submitButton->interactable = on;
}

// The message is taken by value because the routine can still be running after the caller's string
// is gone.
tv::Routine EndingCredits::SendToServer(std::string message) {
  // One post at a time, and none after one got through.
  if (posting_ || locked_) co_return;
  // The limit counts characters but resize counts bytes, so the cut is converted first.
  if (typed::CharCount(message) > kMaxMessageChars) message.resize(typed::PrefixBytes(message, kMaxMessageChars));
  tv::Settings* s = tv::Settings::install(engine());
  const std::string url = s ? s->url("makerServer", "/encouragement.php") : "";
  bool ok = false;
  // Without an address nothing is posted and ok stays false, so the player sees the same failure
  // text as after a failed post.
  if (url.empty()) {
    engine().log().info("no maker server set: the words stay here");
  } else {
    // Set before the first wait, so no second call can slip in between the check at the top and
    // this line.
    posting_ = true;  // the form stays usable; a press meanwhile is let go
    auto req = tv::WebRequest::post(url, {{"words", message}});
    co_await tv::wait::done(req);
    posting_ = false;
    ok = req && req->succeeded();
    if (!ok) engine().log().info(req ? req->error : std::string("no request"));
  }
  if (ok) {
    engine().log().info("success");
    // Nothing in this class clears it, so this instance sends no more messages.
    locked_ = true;
    SetFormUsable(false);
    if (onlineStateMsg) onlineStateMsg->text = kSent;
  } else {
    engine().log().info("error uploading");
    SetFormUsable(true);
    if (onlineStateMsg) onlineStateMsg->text = kFailed;
  }
}
