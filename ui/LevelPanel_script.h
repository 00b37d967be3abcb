#pragma once
// The level selection's detail panel for level n: title, best time, records, the score server's
// top five and rank, and play / previous / next / close.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
struct GameScore;
class Image;
class Text;
struct Sprite;
}  // namespace tv
class levelLoader;
class SocialScript;
class Achievements;

class LevelPanel_script : public tv::Behaviour {
 public:
  static constexpr const char* kEmptyRow = "----------";

  int level = 1;
  tv::Ref<levelLoader> LevelLoaderScript;
  tv::Ref<tv::GameObject> levelTitleObj, personalRecordObj, rankTextObj;
  tv::Ref<tv::Text> levelTitleObj_text, personalRecordObj_text, rankTextObj_text;
  tv::Ref<tv::GameObject> wifiImageObj;
  tv::Ref<tv::Image> WifiButtonImg;
  std::shared_ptr<tv::Sprite> wifiOnSprite, wifiOffSprite;
  std::vector<tv::Ref<tv::GameObject>> names, scores;
  tv::Ref<tv::GameObject> storySelectorCanvas;
  tv::Ref<SocialScript> socialScript;
  tv::Ref<tv::GameObject> leaderboardButtonObj, leaderboard_shadow_Obj;
  tv::Ref<Achievements> achievements_script;
  bool loadingScoreboard = false;
  std::string myUserName;

  void UpdateToNewLevel();
  void ResetScoreboard();
  void PlayLevel();
  void HidePanel();
  void ChangeLevel(std::string command);
  // Writes a top-five reply ("score~name~~~~score~name...") onto the rows.
  void ParseTopFive(const std::string& reply);
  // The platform leaderboard copies of the panel: only the sign-in is reached in play.
  tv::Routine GameCenterReceive();
  void LoadLeaderboard();
  void LoadUsers(const std::vector<tv::GameScore>& scores_arg);
  tv::Routine IndicateLoading();
  std::string LeaderboardID() const;
  // The highest level the panel moves to: the last one with a button, within the build.
  int LastLevel() const;

  void awake() override;
  void start() override;

 private:
  tv::Text* row(const std::vector<tv::Ref<tv::GameObject>>& rows, size_t i) const;
  tv::Routine FirstOpening();

 public:
  tv::Routine GetScores();
  tv::Routine GetRank();
};
