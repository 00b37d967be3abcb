/*
 * Fills one text component in two typed passes, then requests the next scene. start builds the
 * full message and launches the coroutine, which shows it as growing prefixes, pauses for a
 * second, and repeats the method with a wall of one word while recolouring the background.
 * LoadFirstLevel ends the sequence, but it is also registered by name and can be called earlier;
 * its flag lets only the first call through.
 */
#include "story/Intro_text.h"

#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "core/TypedText.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Intro_text) {
  r.field("text", &Intro_text::text);
  r.field("bg_img", &Intro_text::bg_img);
  r.field("typingSound", &Intro_text::typingSound);
  r.method("LoadFirstLevel", &Intro_text::LoadFirstLevel);
}

namespace {
std::string row(tv::Engine& e, int n) {
  return LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, n, PrefKeys::language.get(e.prefs()));
}
}  // namespace

void Intro_text::LoadFirstLevel() {
  if (loading_) return;
  loading_ = true;
  // The preferences are written before the load is requested, so the next scene finds the mode,
  // level and checkpoint already set.
  tv::Preferences& p = engine().prefs();
  PrefKeys::easyModeZero_hardModeOne.set(p, 1);
  PrefKeys::SelectedLevel.set(p, 3);
  PrefKeys::combinedLoadPoint.set(p, 0);
  engine().scenes().loadScene(1);
}

std::string Intro_text::BuildMessage() const {
  tv::Engine& e = engine();
  std::string s = tv::format::toUpper(row(e, 55)) + "\n" + tv::format::toUpper(row(e, 56)) + "\n" +
                  tv::format::toUpper(row(e, 57)) + "\n\n";
  const std::string entry = tv::format::toUpper(row(e, 58));
  const std::string state = row(e, 59);
  // Only the entry label is upper-cased; the state keeps its case. A break after each even number
  // puts the 28 entries on 14 lines.
  for (int i = 1; i <= kEntries; ++i) {
    s += entry + " " + std::to_string(i) + ": " + state + " ";
    if (i % 2 == 0) s += "\n";
  }
  return s;
}

std::string Intro_text::BuildWordWall() const {
  const std::string word = row(engine(), 60) + " ";
  std::string s;
  for (int i = 0; i < kWordRepeats; ++i) s += word;
  return s;
}

void Intro_text::start() {
  text_string = BuildMessage();
  if (text) text->text = text_string;
  startRoutine(Write_Text_In_Sequence());
}

tv::Routine Intro_text::Write_Text_In_Sequence() {
  if (text) text->text.clear();
  // Counts are whole characters, so a translated message never shows half a letter.
  const size_t len = typed::CharCount(text_string);
  if (typingSound) typingSound->play();
  // Five more characters appear per physics step, so a message of 500 takes 100 steps, or two
  // seconds at a step of 0.02.
  for (size_t n = 0; n < len; n += 5) {
    if (text) text->text = text_string.substr(0, typed::PrefixBytes(text_string, n));
    co_await tv::wait::fixedStep();
  }
  if (typingSound) typingSound->stop();
  co_await tv::wait::realSeconds(1);
  const std::string wall = BuildWordWall();
  const size_t wallLen = typed::CharCount(wall);
  if (typingSound) {
    typingSound->setTime(4.3f);
    typingSound->play();
  }
  // The colour follows the typed fraction: a five-letter word and its space, 150 times, make 900
  // characters, so at n = 450 the red is half gone. The space added to the word keeps the wall
  // from being empty, so wallLen is never zero in the division.
  for (size_t n = 0; n < wallLen; n += 10) {
    if (text) text->text = wall.substr(0, typed::PrefixBytes(wall, n));
    co_await tv::wait::fixedStep();
    if (bg_img)
      bg_img->color = tv::math::lerp(tv::Color(1, 0, 0, 1), tv::Color(0, 0, 0, 1),
                                     static_cast<float>(n) / static_cast<float>(wallLen));
  }
  LoadFirstLevel();
}
