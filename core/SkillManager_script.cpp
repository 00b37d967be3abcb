/*
 * Runs a screen where points are traded for skill levels. The preferences hold both the levels and
 * the points: a button click changes them there, and a repeating refresh redraws the squares,
 * texts, badge and buttons from them. One order, that of kSkills, ties everything together: it
 * gives a skill's section, its lowering and raising buttons and its two sounds. awake has to fill
 * in missing levels and wire the buttons before start begins the refresh loop.
 */
#include "core/SkillManager_script.h"

#include <cmath>

#include "core/LocalizationManager.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/ButtonAvailability.h"

TOVIKA_COMPONENT(SkillManager_script) {
  r.field("skill_script", &SkillManager_script::skill_script);
  r.field("hackText", &SkillManager_script::hackText);
  r.field("rewindText", &SkillManager_script::rewindText);
  r.field("slowmoText", &SkillManager_script::slowmoText);
  r.field("scoreCircle_rt", &SkillManager_script::scoreCircle_rt);
  r.field("scoreText", &SkillManager_script::scoreText);
  r.field("availablePoints_text", &SkillManager_script::availablePoints_text);
  r.field("skill_sounds", &SkillManager_script::skill_sounds);
  r.field("skillButtons", &SkillManager_script::skillButtons);
}

namespace {

// In section order: hack, rewind, reflex.
const PrefKeys::FloatKey* const kSkills[3] = {&PrefKeys::hackLevel, &PrefKeys::rewindLevel, &PrefKeys::reflexLevel};
// Children 3 to 15 of a section are its squares, 13 in all; the children before them are left
// alone.
constexpr int kFirstSquare = 3;
constexpr int kLastSquare = 15;
const tv::Color kEmptySquare{1, 1, 1, 50.0f / 255.0f};

// Gives the skill's place in kSkills, or -1 for an unknown name, which callers must check before
// indexing.
int skillIndex(const std::string& name) {
  for (int i = 0; i < 3; ++i)
    if (name == kSkills[i]->key) return i;
  return -1;
}

}  // namespace

void SkillManager_script::awake() {
  tv::Engine& e = engine();
  if (e.findWithTag("UI")) {
    inGame = true;
    tv::GameObject* player = e.findWithTag("Player");
    skill_script = player ? player->getComponent<PlayerSkills>() : nullptr;
  }
  // Reached when there is no UI object, no player, or a player without the component; this object
  // then carries its own.
  if (!skill_script) skill_script = gameObject()->addComponent<PlayerSkills>();

  // Starts at scale zero, so RefreshScreen makes the badge grow into view when there are points to
  // spend.
  if (tv::RectTransform* badge = scoreCircle_rt.get()) badge->transform()->setLocalScale(tv::Vec3(0));

  tv::Transform* root = transform();
  for (int s = 1; s <= 3 && s < root->childCount(); ++s) {
    tv::Transform* section = root->child(s);
    e.log().info(section->gameObject()->name);
    for (int i = kFirstSquare; i <= kLastSquare && i < section->childCount(); ++i) {
      tv::GameObject* square = section->child(i)->gameObject();
      // Lays the squares in a row 32.5 apart: child 3 sits at x = -95, child 4 at -62.5 and child
      // 15 at 295.
      const tv::Vec2 at{(i - kFirstSquare) * 32.5f - 95.0f, 0.0f};
      if (auto* rt = square->getComponent<tv::RectTransform>())
        rt->setAnchoredPosition(at);
      else
        square->transform().setLocalPosition(tv::Vec3(at.x, at.y, 0));
    }
  }

  // The hack level stands for all three: if it has never been saved, every skill is set to 1,
  // whatever the other two hold.
  if (!PrefKeys::hackLevel.exists(e.prefs()))
    for (const PrefKeys::FloatKey* k : kSkills) k->set(e.prefs(), 1.0f);

  // Buttons 0 to 2 lower a skill and 3 to 5 raise it, in kSkills order. Button 4, for example,
  // gives 4 % 3 = 1 and raises rewind. The listener copies skill and up, because both locals are
  // gone by the time of a click.
  for (size_t b = 0; b < skillButtons.size() && b < 6; ++b) {
    tv::Button* button = skillButtons[b].get();
    if (!button) continue;
    const std::string skill = kSkills[b % 3]->key;
    const bool up = b >= 3;
    button->onClick.addListener([this, skill, up] { up ? Increment_SkilLevel(skill) : Decrement_SkilLevel(skill); },
                                this);
  }
}

void SkillManager_script::start() {
  // Sized even when the screen stays silent, so playSound finds an empty source list for each
  // sound and returns.
  skill_sounds_array.assign(skill_sounds.size(), {});
  playingNum_array.assign(skill_sounds.size(), 0);
  // Inside a terminal hack the screen stays silent.
  if (PrefKeys::DoorTerminal.get(engine().prefs()) == 0) {
    for (size_t n = 0; n < skill_sounds.size(); ++n) {
      tv::GameObject* sound = skill_sounds[n].get();
      if (!sound) continue;
      // Three sources per sound, so quick clicks overlap instead of cutting each other off.
      std::vector<tv::Ref<tv::AudioSource>>& sources = skill_sounds_array[n];
      if (auto* own = sound->getComponent<tv::AudioSource>()) sources.push_back(own);
      for (const char* suffix : {"1", "2"}) {
        tv::GameObject* copy = engine().clone(sound, transform());
        if (!copy) continue;
        copy->name = sound->name + suffix;
        if (auto* src = copy->getComponent<tv::AudioSource>()) sources.push_back(src);
      }
      if (sources.size() < 3) engine().log().warn("skills: sound " + sound->name + " has fewer than three sources");
    }
  }
  startRoutine(refreshLoop());
}

tv::Routine SkillManager_script::refreshLoop() {
  for (;;) {
    RefreshScreen();
    // Waits in real time, so the screen keeps refreshing while game time is slowed or stopped.
    co_await tv::wait::realSeconds(kRefreshSeconds);
  }
}

void SkillManager_script::RefreshScreen() {
  tv::Preferences& prefs = engine().prefs();
  const std::string lang = PrefKeys::language.get(prefs);
  const int points = PrefKeys::surveyPoints.get(prefs);

  if (tv::RectTransform* badge = scoreCircle_rt.get()) {
    tv::Transform* t = badge->transform();
    const float target = points <= 0 ? 0.0f : 1.0f;
    // Each refresh covers a fifth of the remaining way: from 0 towards 1 the scale goes 0.2, 0.36,
    // 0.488, and it shrinks the same way once the points are gone.
    t->setLocalScale(tv::math::lerp(t->localScale(), tv::Vec3(target), 0.2f));
  }
  // At zero points the last number is left in place while the badge shrinks.
  if (points > 0)
    if (tv::Text* t = scoreText.get()) t->text = std::to_string(points);
  if (tv::Text* t = availablePoints_text.get())
    t->text = LocalizationManager::LocalizeWord_ByInt(lang, 40) + ": " + std::to_string(points);

  tv::Transform* root = transform();
  for (int s = 1; s <= 3 && s < root->childCount(); ++s) {
    tv::Transform* section = root->child(s);
    const float level = kSkills[s - 1]->get(prefs);
    // Only whole levels fill squares: 2.7 gives 2, a level below 1 gives none, and anything above
    // kMaxLevel counts as kMaxLevel.
    const int filled = level >= 1 ? static_cast<int>(std::floor(std::min(level, PlayerSkills::kMaxLevel))) : 0;
    for (int i = kFirstSquare; i <= kLastSquare && i < section->childCount(); ++i) {
      tv::Image* square = section->child(i)->gameObject()->getComponent<tv::Image>();
      if (!square) continue;
      // With filled at 2, children 3 and 4 are on and the rest are drawn as faint outlines.
      const bool on = i - kFirstSquare < filled;
      square->fillCenter = on;
      square->color = on ? tv::Color::white() : kEmptySquare;
    }
  }

  if (tv::Text* t = hackText.get())
    t->text = LocalizationManager::LocalizeWord_ByInt(lang, 24) + "\n" +
              tv::format::padded(PlayerSkills::RobotHackSpeed(), 2, 1) + " GHz";
  if (tv::Text* t = rewindText.get())
    t->text = LocalizationManager::LocalizeWord_ByInt(lang, 88) + "\n" +
              tv::format::padded(PlayerSkills::RewindChargeTime(), 2, 2) + "s";
  if (tv::Text* t = slowmoText.get())
    t->text = LocalizationManager::LocalizeWord_ByInt(lang, 42) + "\n" +
              tv::format::padded(PlayerSkills::RewindLength(), 2, 2) + "s";

  // Uses the same button order as the listeners in awake; the two must change together, or a
  // button would show the state of another skill.
  for (size_t b = 0; b < skillButtons.size() && b < 6; ++b) {
    const int index = static_cast<int>(b % 3);
    ButtonAvailability::Show(skillButtons[b].get(), b >= 3 ? canRaise(index) : canLower(index), dimmed_[b]);
  }

  // Has the skills component follow level changes that were made outside this screen too.
  rereadLevels();
}

// Raising needs a level strictly between 0 and kMaxLevel and at least one point left.
bool SkillManager_script::canRaise(int index) const {
  const tv::Preferences& prefs = engine().prefs();
  const float level = kSkills[index]->get(prefs);
  return level > 0 && level < PlayerSkills::kMaxLevel && PrefKeys::surveyPoints.get(prefs) > 0;
}

// Lowering stops at kMinLevel and needs no points, since it gives one back.
bool SkillManager_script::canLower(int index) const {
  const float level = kSkills[index]->get(engine().prefs());
  return level > PlayerSkills::kMinLevel && level <= PlayerSkills::kMaxLevel;
}

void SkillManager_script::rereadLevels() {
  if (PlayerSkills* s = skill_script.get()) s->ReadLevels();
}

void SkillManager_script::Increment_SkilLevel(const std::string& skill_name) {
  const int index = skillIndex(skill_name);
  if (index < 0) {
    engine().log().warn("skills: no skill named \"" + skill_name + "\"");
    return;
  }
  // Checked again at the click, because the button's look can be one refresh old. Level and points
  // move together, so their sum is kept: level 3 with 2 points becomes level 4 with 1.
  if (canRaise(index)) {
    tv::Preferences& prefs = engine().prefs();
    kSkills[index]->set(prefs, kSkills[index]->get(prefs) + 1);
    PrefKeys::surveyPoints.set(prefs, PrefKeys::surveyPoints.get(prefs) - 1);
  }
  // Raising sounds are entries 3 to 5 and lowering sounds 0 to 2. The sound plays whether or not
  // the level changed.
  playSound(3 + index);
  rereadLevels();
}

void SkillManager_script::Decrement_SkilLevel(const std::string& skill_name) {
  const int index = skillIndex(skill_name);
  if (index < 0) {
    engine().log().warn("skills: no skill named \"" + skill_name + "\"");
    return;
  }
  // The reverse trade: level 4 with 1 point becomes level 3 with 2.
  if (canLower(index)) {
    tv::Preferences& prefs = engine().prefs();
    kSkills[index]->set(prefs, kSkills[index]->get(prefs) - 1);
    PrefKeys::surveyPoints.set(prefs, PrefKeys::surveyPoints.get(prefs) + 1);
  }
  playSound(index);
  rereadLevels();
}

// Plays the sound's sources in turn. A call before start finds no lists and returns at the range
// check.
void SkillManager_script::playSound(int n) {
  if (n < 0 || static_cast<size_t>(n) >= skill_sounds_array.size()) return;
  std::vector<tv::Ref<tv::AudioSource>>& sources = skill_sounds_array[static_cast<size_t>(n)];
  // No sources (a silent screen): nothing to rotate through.
  if (sources.empty()) return;
  int& at = playingNum_array[static_cast<size_t>(n)];
  // Steps before playing, so with three sources the order is 1, 2, 0, and the modulo keeps the
  // index valid when there are fewer.
  at = (at + 1) % static_cast<int>(sources.size());
  if (tv::AudioSource* s = sources[static_cast<size_t>(at)].get()) s->play();
}
