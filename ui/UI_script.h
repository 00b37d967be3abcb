#pragma once
// The in-game HUD on the canvas tagged "UI": pause and resume, sound, the overview zoom, the
// split view, restart and main menu, and the end-of-level panel with its records.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace tv {
struct GameScore;
class AudioListener;
class BlurEffect;
class Image;
class RectTransform;
class Slider;
class Text;
struct Sprite;
}  // namespace tv
class CameraControl;
class CubeMover;
class Input_script;
class SocialScript;
class Utility;

class UI_script : public tv::Behaviour {
 public:
  bool paused = false;  // the pause panel is open; only PressPause flips it
  int level = 0;        // build index - 1: the number the level panel shows and plays
  float winningTime = 90;
  bool isNarrativeLevel = false;
  bool scoresPosted = false;  // records are written only before the post starts
  std::string platform, deviceModel;
  bool loadingScoreboard = false;  // the platform leaderboard is on its way: dashes run
  std::string myUserName;          // the local user's name on the platform leaderboard

  tv::Ref<tv::GameObject> endPanel, pausePanel, startBlack;
  tv::Ref<tv::GameObject> gradeText, timeText, evasionText, personalBestText, levelText, rankTextObj;
  std::vector<tv::Ref<tv::GameObject>> names, scores;  // the end panel's top five
  tv::Ref<tv::GameObject> wifiImageObj;
  tv::Ref<tv::Image> WifiButtonImg;
  std::shared_ptr<tv::Sprite> wifiOnSprite, wifiOffSprite;
  tv::Ref<tv::GameObject> PauseButton, soundButton, leaderboardObj;
  tv::Ref<tv::Image> soundButtonImg;
  std::shared_ptr<tv::Sprite> audioSprite, audioMuteSprite;
  tv::Ref<tv::GameObject> HushtimeButton, RewindButon;
  tv::Ref<tv::GameObject> orthosizeSlider;
  tv::Ref<tv::GameObject> debugToggle, frameRate, DebugButtonsFolder;
  tv::Ref<tv::RectTransform> RewindButtonTransform;
  tv::Color soundOn{1, 1, 1, 1}, soundOff{1, 1, 1, 0.3f};
  tv::Color dotColor_locked{0.5f, 0.5f, 0.5f, 0.8f}, dotColor_unlocked{0.9f, 0.9f, 0.9f, 1},
      dotColor_all_unlocked{0, 0.706f, 0, 1};
  std::vector<tv::Ref<tv::GameObject>> dotIndicatorArray;
  float scaleVal = 0;

  // Found at creation.
  tv::Ref<tv::GameObject> mainCam, player;
  tv::Ref<tv::BlurEffect> cameraBlur;
  tv::Ref<Input_script> camInput;
  tv::Ref<CameraControl> camControlScript;
  tv::Ref<tv::AudioListener> listener;
  tv::Ref<CubeMover> player_script;
  tv::Ref<SocialScript> socialScript;
  tv::Ref<tv::Slider> recallSlider, recallSlider2;
  tv::Ref<Utility> utilityScript;

  // The grade of a run of t seconds with e evasions against `winning` seconds.
  static std::string Grade(float t, int e, float winning);

  void EndLevel();
  void NextLevel();
  void ShowEndPanel();
  void PressPause();
  void Pause_Game();
  void UnPause_Game();
  void PressZoom();
  void PressVR();
  void RestartLevel();
  void PressMainMenu();
  void PressSoundButton();
  void DetermineSoundButtonColor();
  void DebugToggle();
  void FadeIn();
  void FadeOut();
  void LocalizeUIChildren();
  void ChangeDotIndicator(int count, int totalCount);
  void SineDotIndicator(bool move);
  void KillDotIndicator();
  void Hide_ALL_UI();
  void LeaderboardPopup();
  // The score server (started once by the end panel): post the time, show the top five it
  // answers (or the cached list when offline), then the rank.
  tv::Routine PostScores(std::string timeString, std::string name);
  tv::Routine GetRank();
  tv::Routine IndicateLoading();
  void ParseTopFive(const std::string& reply);
  // The operating-system description as the score server files it ("mac", "ios", "android"...).
  static std::string CleanUpPlatform(const std::string& input);
  // The board of this level on the platform's game service.
  std::string LeaderboardID() const;

  // The platform leaderboard copies of the end panel (nothing in play calls them).
  void GameCenterReportAndReceive(long long score_arg);
  void ReportScore(long long score);
  void LoadLeaderboard();
  void LoadScores();
  void LoadUsers(const std::vector<tv::GameScore>& scores_arg);
  void HighlightMyScore();
  void ParseGameCenterScores(bool authenticated, const std::vector<std::string>& scores_arg,
                             const std::vector<std::string>& names_arg);

  void awake() override;
  void update() override;

 private:
  void setRewindSliders(bool on);
  void setJoystickImages(bool visible);
  void setHackImage(bool on);
};
