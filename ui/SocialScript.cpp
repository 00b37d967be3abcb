#include "ui/SocialScript.h"

#include "engine/core/Engine.h"
#include "engine/platform/GameService.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SocialScript) {
  r.method("Authenticate", &SocialScript::Authenticate);
  r.method("ShowLeaderboardMenuPopup", &SocialScript::ShowLeaderboardMenuPopup);
}

void SocialScript::Authenticate() {
  tv::GameService* service = engine().service<tv::GameService>();
  if (!service) {
    engine().log().info("Authentication failed");
    authenticated = false;
    return;
  }
  service->authenticate(tv::whileAlive(this, [this, service](bool ok) {
    authenticated = ok;
    if (!ok) {
      engine().log().info("Authentication failed");
      return;
    }
    const tv::GameUser u = service->localUser();
    engine().log().info("Authentication successful");
    engine().log().info("Username: " + u.userName + "\nUser ID: " + u.id +
                        "\nIsUnderage: " + (u.underage ? "True" : "False"));
  }));
}

void SocialScript::ShowLeaderboardMenuPopup() {
  engine().log().info("display leaderboard pop up");
  if (tv::GameService* service = engine().service<tv::GameService>()) service->showLeaderboardUI();
}
