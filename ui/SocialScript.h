#pragma once
// The platform game service as the menus use it: sign-in and the platform's leaderboard screen.
#include "engine/core/Component.h"

class SocialScript : public tv::Behaviour {
 public:
  bool authenticated = false;

  void Authenticate();
  void ShowLeaderboardMenuPopup();
};
