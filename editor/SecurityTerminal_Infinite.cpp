/*
 * Counts an unlocked terminal towards the endless run, keeps the best count in the preferences and
 * clears a way to the terminal. Awake fills in the labels that were not assigned, and start writes
 * the stored record with its localized word. From then on update does two separate jobs: it waits
 * for the terminal's unlocked flag to count once, and it opens the path on each frame until a
 * timer runs out.
 */
#include "editor/SecurityTerminal_Infinite.h"

#include <algorithm>
#include <cctype>

#include "core/CubeMover.h"
#include "core/LocalizationJSONParser.h"
#include "core/PrefKeys.h"
#include "editor/Edit_boxes.h"
#include "editor/LevelGenerator.h"
#include "editor/Teleporter.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "hacking/SecurityTerminal.h"

TOVIKA_COMPONENT(SecurityTerminal_Infinite) {
  r.field("infiniteTextComp", &SecurityTerminal_Infinite::infiniteTextComp);
  r.field("record", &SecurityTerminal_Infinite::record);
}

namespace {
tv::Text* textNamed(tv::Engine& e, const char* name) {
  tv::GameObject* go = e.find(name);
  return go ? go->getComponent<tv::Text>() : nullptr;
}
}  // namespace

// The row is cut at brackets and spaces, and adjoining separators leave empty pieces: "(a) b"
// gives "", "a", "", "b". A language containing "ar" in either case takes the last piece, here
// "b", others the first. `pieces` is handed back so that start can log it.
std::string SecurityTerminal_Infinite::RecordWord(const std::string& row, const std::string& language,
                                                  std::vector<std::string>& pieces) {
  pieces.assign(1, "");
  for (char c : row) {
    if (c == '(' || c == ')' || c == ' ')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  std::string lower = language;
  // tolower is undefined for negative values, so each character goes in as unsigned.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("ar") != std::string::npos ? pieces.back() : pieces.front();
}

void SecurityTerminal_Infinite::awake() {
  tv::Engine& e = engine();
  terminal_script = getComponent<SecurityTerminal>();
  if (!infiniteTextComp) infiniteTextComp = textNamed(e, "TerminalCounter");
  if (!record) record = textNamed(e, "RecordLabel");
  auto movers = e.findObjectsOfType<CubeMover>();
  if (!movers.empty()) player_script = movers.front();
}

void SecurityTerminal_Infinite::start() {
  tv::Engine& e = engine();
  const std::string language = PrefKeys::language.get(e.prefs());
  const std::string row = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 64, language);
  std::vector<std::string> pieces;
  const std::string word = RecordWord(row, language, pieces);
  for (const std::string& p : pieces) e.log().info(p);
  if (record) record->text = word + ": " + std::to_string(PrefKeys::InfiniteCount.get(e.prefs()));
}

void SecurityTerminal_Infinite::update() {
  tv::Engine& e = engine();
  // `counted` limits this to one pass, as unlocked may stay true over many frames. A counter
  // showing 4 becomes 5, and without a counter label the terminal counts as 1.
  if (terminal_script && terminal_script->unlocked && !counted) {
    int v = 1;
    if (infiniteTextComp) {
      std::string why;
      v = LevelGenerator::ReadCounter(infiniteTextComp->text, why) + 1;
      if (!why.empty()) e.log().warn("SecurityTerminal_Infinite: the run counter " + why + "; counted from 0");
    }
    // The stored value is only ever raised: a run at 5 leaves a record of 9 untouched.
    if (PrefKeys::InfiniteCount.get(e.prefs()) < v) {
      PrefKeys::InfiniteCount.set(e.prefs(), v);
      e.prefs().flush();  // the record is kept even if the run ends in a crash
    }
    if (infiniteTextComp) infiniteTextComp->text = std::to_string(v);
    counted = true;
  }
  // The time is added after the call, so the path is opened at least once even if the first frame
  // is long.
  if (clearPathTimer < Teleporter::kClearPathSeconds) {
    DrawPathToPlayerStart();
    clearPathTimer += e.time().deltaTime();
  }
}

void SecurityTerminal_Infinite::DrawPathToPlayerStart() {
  tv::Engine& e = engine();
  // The generated obstacles share the terminals' folder.
  tv::GameObject* folder = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
  // The path runs from the shared entry point to a spot 2 units to the negative x side of the
  // terminal. A terminal without a parent passes a null folder.
  Teleporter::OpenPath(e, folder, Teleporter::kEntry, transform()->position() + tv::Vec3(-2, 0, 0), nullptr,
                       "terminal wall destroyed");
}
