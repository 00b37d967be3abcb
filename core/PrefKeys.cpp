/*
 * Reads and writes the saved values through typed keys, builds the numbered keys, and writes the
 * groups of defaults and resets. A key's value type picks the matching store call, and its missing
 * value stands in when nothing was written. The default writers are split by when they run: the
 * first-run group once until its marker is cleared, the others at menu creation, menu start or
 * direct open. Custom levels share the same store under their own names, which is why IsSystemKey
 * has to know the other key forms built here.
 */
#include "core/PrefKeys.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"

namespace {

tv::Preferences* currentPrefs() {
  tv::Engine* e = tv::Engine::current();
  return e ? &e->prefs() : nullptr;
}

std::string num(int v) { return std::to_string(v); }

// One overload per stored type: Key<T> calls read and write with its own T, so an int key reaches
// only getInt and setInt.
int read(const tv::Preferences& p, const std::string& k, int missing) { return p.getInt(k, missing); }
float read(const tv::Preferences& p, const std::string& k, float missing) { return p.getFloat(k, missing); }
std::string read(const tv::Preferences& p, const std::string& k, const std::string& missing) {
  return p.getString(k, missing);
}
void write(tv::Preferences& p, const std::string& k, int v) { p.setInt(k, v); }
void write(tv::Preferences& p, const std::string& k, float v) { p.setFloat(k, v); }
void write(tv::Preferences& p, const std::string& k, const std::string& v) { p.setString(k, v); }

}  // namespace

template <class T>
T PrefKeys::Key<T>::get() const {
  tv::Preferences* p = currentPrefs();
  return p ? get(*p) : missing;
}
template <class T>
T PrefKeys::Key<T>::get(const tv::Preferences& prefs) const {
  return read(prefs, key, missing);
}
template <class T>
void PrefKeys::Key<T>::set(const T& value) const {
  if (tv::Preferences* p = currentPrefs()) set(*p, value);
}
template <class T>
void PrefKeys::Key<T>::set(tv::Preferences& prefs, const T& value) const {
  write(prefs, key, value);
}
template <class T>
bool PrefKeys::Key<T>::exists() const {
  tv::Preferences* p = currentPrefs();
  return p && exists(*p);
}
template <class T>
bool PrefKeys::Key<T>::exists(const tv::Preferences& prefs) const {
  return prefs.hasKey(key);
}

// The template bodies are in this file, so other files can link only against the types listed
// here; a new type also needs its own read and write overloads.
template struct PrefKeys::Key<int>;
template struct PrefKeys::Key<float>;
template struct PrefKeys::Key<std::string>;

// zoneTime(3) gives the key "zone_3_time". Making a key does not touch the store, and a zone with
// no saved time reads as 0, which readers must tell from a real time.
PrefKeys::FloatKey PrefKeys::zoneTime(int n) { return {"zone_" + num(n) + "_time", 0.0f}; }
PrefKeys::FloatKey PrefKeys::zoneTimeHard(int n) { return {"zone_" + num(n) + "_time_hard", 0.0f}; }
// These start with the number itself, so no prefix in IsSystemKey covers them; its digit test
// does.
PrefKeys::IntKey PrefKeys::zoneEscaped(int n) { return {num(n) + "_escaped", 0}; }
PrefKeys::IntKey PrefKeys::zoneUndetected(int n) { return {num(n) + "_undetected", 0}; }
PrefKeys::IntKey PrefKeys::zonePerfectHacking(int n) { return {num(n) + "_perfectHacking", 0}; }
PrefKeys::IntKey PrefKeys::zoneNoRewind(int n) { return {num(n) + "_noRewind", 0}; }
PrefKeys::FloatKey PrefKeys::personalRecord(int L) { return {"personalRecord_" + num(L), 0.0f}; }
PrefKeys::IntKey PrefKeys::escapedLevel(int L) { return {"escaped_level" + num(L), 0}; }
PrefKeys::IntKey PrefKeys::undetectedLevel(int L) { return {"undetected" + num(L), 0}; }
PrefKeys::IntKey PrefKeys::escapedLevelHardmode(int L) { return {"escaped_level_hardmode" + num(L), 0}; }
PrefKeys::StringKey PrefKeys::top5(int L) { return {"top5_" + num(L), ""}; }
PrefKeys::IntKey PrefKeys::lessThan(int L) { return {"less_than" + num(L), 0}; }
PrefKeys::IntKey PrefKeys::tape(int t) { return {"tape_" + num(t), 0}; }
PrefKeys::IntKey PrefKeys::fileFolder(int f) { return {"fileFolder_" + num(f), 0}; }
PrefKeys::IntKey PrefKeys::plusCoin(int c) { return {"plusCoin_" + num(c), 0}; }
PrefKeys::IntKey PrefKeys::stationAnswered(int s) { return {"station_" + num(s) + "_answered", 0}; }
PrefKeys::StringKey PrefKeys::customLevel(const std::string& levelName) { return {levelName, ""}; }

bool PrefKeys::IsSystemKey(const std::string& k) {
  static const std::string* const fixed[] = {
      &combinedLoadPoint.key,
      &loadPoint_high.key,
      &SelectedLevel.key,
      &Game_Completed.key,
      &easyModeZero_hardModeOne.key,
      &hardMode.key,
      &DoorTerminal.key,
      &surveyStationNum.key,
      &comingFromDoodles.key,
      &playStartIfZero.key,
      &gems.key,
      &hackLevel.key,
      &rewindLevel.key,
      &reflexLevel.key,
      &surveyPoints.key,
      &language.key,
      &joystick.key,
      &slowmo.key,
      &hushtime.key,
      &BGM_volume.key,
      &VolumeReverse.key,
      &lowPowerMode.key,
      &AutoEnabled.key,
      &orthoSize.key,
      &name.key,
      &deviceResSet.key,
      &deviceWidth.key,
      &deviceHeight.key,
      &HighPhysics.key,
      &patrolSpeed.key,
      &chaseSpeed.key,
      &hackSpeed.key,
      &InfiniteCount.key,
      &levelNames.key,
      &currentEditorLevel.key,
  };
  for (const std::string* f : fixed)
    if (k == *f) return true;
  // The fixed parts of the composed keys above.
  static const char* const prefixes[] = {"zone_",     "personalRecord_", "escaped_level", "undetected", "top5_",
                                         "less_than", "tape_",           "fileFolder_",   "plusCoin_",  "station_"};
  // The prefix is enough: "tape_deck" counts as a system key though no number follows.
  for (const char* p : prefixes)
    if (k.starts_with(p)) return true;
  // The zone flags: the zone number, then "_escaped", "_undetected"...
  size_t digits = 0;
  while (digits < k.size() && k[digits] >= '0' && k[digits] <= '9') ++digits;
  // "12_escaped" has two digits and then "_", so it gives true; "12", "12abc" and "_x" give false.
  return digits > 0 && digits < k.size() && k[digits] == '_';
}

// The result points at a shared static key, so the caller must not free it.
const PrefKeys::FloatKey* PrefKeys::skillLevel(const std::string& skillName) {
  if (skillName == hackLevel.key) return &hackLevel;
  if (skillName == rewindLevel.key) return &rewindLevel;
  if (skillName == reflexLevel.key) return &reflexLevel;
  return nullptr;
}

bool PrefKeys::WriteFirstRunDefaults(tv::Preferences& prefs, int screenWidth, int screenHeight,
                                     const std::string& deviceModel) {
  // Only a stored 1 counts as done; from then on the saved size, volume and view survive later
  // starts.
  if (deviceResSet.get(prefs) == 1) return false;
  deviceResSet.set(prefs, 1);
  deviceWidth.set(prefs, screenWidth);
  deviceHeight.set(prefs, screenHeight);
  joystick.set(prefs, 0);
  BGM_volume.set(prefs, 0.3f);
  // Tablets get a wider view of the level.
  orthoSize.set(prefs, deviceModel.find("iPad") != std::string::npos ? 12.0f : 8.0f);
  AutoEnabled.set(prefs, 1);
  return true;
}

bool PrefKeys::WriteFirstRunDefaults(tv::Engine& engine) {
  tv::Application* app = tv::Application::install(engine);
  return WriteFirstRunDefaults(engine.prefs(), app->screenWidth(), app->screenHeight(), app->deviceModel());
}

namespace {
// A missing key and a stored empty text both read as empty, so either becomes "EN", while a chosen
// language is kept.
void writeLanguageDefault(tv::Preferences& prefs) {
  if (PrefKeys::language.get(prefs).empty()) PrefKeys::language.set(prefs, "EN");
}
void writeNameDefault(tv::Preferences& prefs) {
  if (PrefKeys::name.get(prefs).empty()) PrefKeys::name.set(prefs, "UNKNOWN");
}
}  // namespace

void PrefKeys::WriteMenuCreationDefaults(tv::Preferences& prefs) {
  writeLanguageDefault(prefs);
  // Unlike the language, the hand-over flags are reset each time, so a 1 left from an earlier
  // scene does not carry over.
  playStartIfZero.set(prefs, 0);
  DoorTerminal.set(prefs, 0);
}

void PrefKeys::WriteMenuStartDefaults(tv::Preferences& prefs) {
  writeNameDefault(prefs);
  lowPowerMode.set(prefs, 1);
}

// Leaves playStartIfZero alone, which the menu's own defaults would reset. Language and name are
// filled only when empty, so a second call just puts DoorTerminal back to 0.
void PrefKeys::WriteDirectOpenDefaults(tv::Engine& engine) {
  tv::Preferences& prefs = engine.prefs();
  WriteFirstRunDefaults(engine);
  writeLanguageDefault(prefs);
  writeNameDefault(prefs);
  DoorTerminal.set(prefs, 0);
}

void PrefKeys::BeforeFirstScene(tv::Engine& engine, int buildIndex) {
  if (buildIndex != engine.scenes().buildIndexOf("startMenu")) WriteDirectOpenDefaults(engine);
}

// A stored 2048 by 1536 gives 1024 by 768; a width of exactly 1800 stays. Only the width is
// tested, both sides are halved to keep the shape, and integer division drops an odd pixel. With
// nothing stored the result is 0 by 0.
std::pair<int, int> PrefKeys::MenuResolution(const tv::Preferences& prefs) {
  int w = deviceWidth.get(prefs);
  int h = deviceHeight.get(prefs);
  // Very wide screens run at half their native size; the stored size itself never changes.
  if (w > 1800) {
    w /= 2;
    h /= 2;
  }
  return {w, h};
}

void PrefKeys::UnlockEverything(tv::Preferences& prefs) {
  loadPoint_high.set(prefs, 100);
  for (int f = 0; f <= 29; ++f) fileFolder(f).set(prefs, 1);
  Game_Completed.set(prefs, 1);
}

// Files 0 and 21 to 29, which UnlockEverything also marks, keep their value.
void PrefKeys::SetAllFilesUnfound(tv::Preferences& prefs) {
  for (int f = 1; f <= 20; ++f) fileFolder(f).set(prefs, 0);
}

// Touches only the files, the checkpoint and the selected build index; skills, points, settings
// and loadPoint_high stay as saved.
void PrefKeys::DemoReset(tv::Preferences& prefs) {
  SetAllFilesUnfound(prefs);
  combinedLoadPoint.set(prefs, 0);
  SelectedLevel.set(prefs, 3);
}
