#pragma once
// Every saved value of the game: its key, its type and what it reads as when it was never
// written. Readers and writers go through these keys, so a key is spelt and typed in one place
// and an int can never be read back as a float by mistake.
//
//   PrefKeys::combinedLoadPoint.set(4);
//   float best = PrefKeys::zoneTime(n).get();
//   if (!PrefKeys::hackLevel.exists()) ...
#include <string>
#include <utility>

namespace tv {
class Engine;
class Preferences;
}  // namespace tv

class PrefKeys {
 public:
  // One key of the store. Without a store argument it uses the current engine's preferences;
  // with no engine at all a read gives the missing value and a write is dropped.
  template <class T>
  struct Key {
    std::string key;
    T missing{};

    T get() const;
    T get(const tv::Preferences& prefs) const;
    void set(const T& value) const;
    void set(tv::Preferences& prefs, const T& value) const;
    bool exists() const;
    bool exists(const tv::Preferences& prefs) const;
  };
  using IntKey = Key<int>;
  using FloatKey = Key<float>;
  using StringKey = Key<std::string>;

  // A fixed key added here joins the list in IsSystemKey (PrefKeys.cpp), so no custom level
  // can be stored over it; a test reads this file and checks.

  // Progress and scene hand-over.
  static inline const IntKey combinedLoadPoint{"combinedLoadPoint", 0};  // checkpoint 0..29
  static inline const IntKey loadPoint_high{"loadPoint_high", 0};
  static inline const IntKey SelectedLevel{"SelectedLevel", 0};  // build index the loading scene loads
  static inline const IntKey Game_Completed{"Game_Completed", 0};
  static inline const IntKey easyModeZero_hardModeOne{"easyModeZero_hardModeOne", 0};
  static inline const IntKey hardMode{"hardMode", 0};
  static inline const IntKey DoorTerminal{"DoorTerminal", 0};  // 1: the overlay serves a terminal hack
  static inline const IntKey surveyStationNum{"surveyStationNum", 0};
  static inline const IntKey comingFromDoodles{"comingFromDoodles", 0};
  static inline const IntKey playStartIfZero{"playStartIfZero", 0};

  // Collectibles and skills.
  static inline const IntKey gems{"gems", 0};
  static inline const FloatKey hackLevel{"hackLevel", 0.0f};  // 1..13
  static inline const FloatKey rewindLevel{"rewindLevel", 0.0f};
  static inline const FloatKey reflexLevel{"reflexLevel", 0.0f};
  static inline const IntKey surveyPoints{"surveyPoints", 0};

  // Settings.
  static inline const StringKey language{"language", ""};
  static inline const IntKey joystick{"joystick", 0};  // 1: virtual stick, else tap to move
  static inline const IntKey slowmo{"slowmo", 0};      // 1: automatic slow motion off
  static inline const IntKey hushtime{"hushtime", 0};
  static inline const FloatKey BGM_volume{"BGM_volume", 0.0f};
  static inline const FloatKey VolumeReverse{"VolumeReverse", 0.0f};  // listener volume = 1 - value
  static inline const IntKey lowPowerMode{"lowPowerMode", 0};
  static inline const IntKey AutoEnabled{"AutoEnabled", 0};
  static inline const FloatKey orthoSize{"orthoSize", 0.0f};
  static inline const StringKey name{"name", ""};

  // Device, debug, editor and endless.
  static inline const IntKey deviceResSet{"deviceResSet", 0};
  static inline const IntKey deviceWidth{"deviceWidth", 0};
  static inline const IntKey deviceHeight{"deviceHeight", 0};
  static inline const IntKey HighPhysics{"HighPhysics", 0};
  static inline const FloatKey patrolSpeed{"patrolSpeed", 0.0f};
  static inline const FloatKey chaseSpeed{"chaseSpeed", 0.0f};
  static inline const FloatKey hackSpeed{"hackSpeed", 0.0f};
  static inline const IntKey InfiniteCount{"InfiniteCount", 0};
  static inline const StringKey levelNames{"levelNames", ""};  // each name followed by ':'
  static inline const StringKey currentEditorLevel{"currentEditorLevel", ""};

  // Composed keys: plain decimal numbers, no leading zeros.
  // n = zone number (build index - 12).
  static FloatKey zoneTime(int n);      // "zone_" + n + "_time"
  static FloatKey zoneTimeHard(int n);  // "zone_" + n + "_time_hard"
  static IntKey zoneEscaped(int n);     // n + "_escaped"
  static IntKey zoneUndetected(int n);
  static IntKey zonePerfectHacking(int n);
  static IntKey zoneNoRewind(int n);
  // L = level number of a single level.
  static FloatKey personalRecord(int L);  // "personalRecord_" + L
  static IntKey escapedLevel(int L);      // "escaped_level" + L
  static IntKey undetectedLevel(int L);   // "undetected" + L
  static IntKey escapedLevelHardmode(int L);
  static StringKey top5(int L);
  static IntKey lessThan(int L);  // read by the level displays, never written
  // Collectibles: t = tape number, f = data-file number, c = plus-coin number.
  static IntKey tape(int t);
  static IntKey fileFolder(int f);
  static IntKey plusCoin(int c);
  // s = info-station number.
  static IntKey stationAnswered(int s);  // "station_" + s + "_answered"
  // A custom level is stored under its own name.
  static StringKey customLevel(const std::string& levelName);

  // True for a key the game itself writes: a fixed key above, or a name that starts like a
  // composed key ("zone_", "top5_", "tape_"..., or digits then "_"). A custom level stored under
  // such a name would overwrite a setting or a record, so the level list refuses it.
  static bool IsSystemKey(const std::string& name);

  // The three skill keys by the names the upgrade buttons send; null for any other name.
  static const FloatKey* skillLevel(const std::string& skillName);

  // First-run defaults, written when "deviceResSet" is not 1 (a fresh install or after a
  // delete-all). True when they were written.
  static bool WriteFirstRunDefaults(tv::Preferences& prefs, int screenWidth, int screenHeight,
                                    const std::string& deviceModel);
  // The same with the engine's screen size and device model.
  static bool WriteFirstRunDefaults(tv::Engine& engine);
  // Written at every creation of the start menu: the language, then the hand-over flags.
  static void WriteMenuCreationDefaults(tv::Preferences& prefs);
  // Written when the start menu starts: the player name, and low graphics every time.
  static void WriteMenuStartDefaults(tv::Preferences& prefs);
  // For a scene opened without the start menu (the launcher's --scene): what the menu would have
  // written first (first-run defaults, language, name, "DoorTerminal"), so texts and the overlay
  // read as after a normal start. "lowPowerMode" keeps its stored value.
  static void WriteDirectOpenDefaults(tv::Engine& engine);
  // The launcher's hook before its first scene: the direct-open defaults unless that scene is the
  // start menu, which writes its own.
  static void BeforeFirstScene(tv::Engine& engine, int buildIndex);
  // The resolution the start menu sets: the stored native size, halved when wider than 1800.
  static std::pair<int, int> MenuResolution(const tv::Preferences& prefs);

  // Unlock-all of the debug screen and the level loader.
  static void UnlockEverything(tv::Preferences& prefs);
  // Every story file ("fileFolder_" 1..20) back to unfound.
  static void SetAllFilesUnfound(tv::Preferences& prefs);
  // The key part of the demo reset (the caller shows its text and loads the next scene).
  static void DemoReset(tv::Preferences& prefs);
};
