/*
 * Fills a text with random digits and names, and rebuilds it each time frameCounter passes
 * frameThresh. Distance to the player picks what shows, the text or staticLR. A rebuild goes on
 * while the text is hidden, so it is fresh when it returns.
 */
#include "hacking/HackButton_MatrixText.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(HackButton_MatrixText) {
  r.field("names", &HackButton_MatrixText::names);
  r.field("staticLR", &HackButton_MatrixText::staticLR);
}

HackButton_MatrixText::HackButton_MatrixText()
    : names{"LOVELACE", "TURING",   "HOPPER",  "BABBAGE", "SHANNON",
            "NEUMANN",  "HAMILTON", "RITCHIE", "KNUTH",   "DIJKSTRA"} {}

std::string HackButton_MatrixText::BuildText(tv::Engine& e) const {
  tv::Random& rnd = e.random();
  std::string s;
  for (int step = 0; step < 10; ++step) {
    const int d = tv::math::roundToInt(rnd.value() * 9);
    // With names to draw from, a step adds a digit 80% of the time, a name 2% (0.2 x 0.1) and
    // nothing 18%.
    if (rnd.value() >= 0.2f) {
      s += std::to_string(d);
    } else if (rnd.value() < 0.1f && !names.empty()) {
      // The last name is never picked: the range stops short of it.
      const int count = static_cast<int>(names.size());
      // With one name the factor is -0.1, so the floor can give -1; the clamp turns that into 0.
      const int i = static_cast<int>(std::floor(rnd.value() * (static_cast<float>(count) - 1.1f)));
      s += names[static_cast<size_t>(std::clamp(i, 0, count - 1))];
    }
  }
  return s;
}

void HackButton_MatrixText::start() {
  textComp = getComponent<tv::TextMesh>();
  if (textComp) {
    textComp->color = tv::Color::white();
    textComp->text = BuildText(engine());
  }
  player = engine().findWithTag("Player");
}

void HackButton_MatrixText::update() {
  tv::Engine& e = engine();
  // The counter runs on unscaled time, so this return is what holds the text still while the game
  // is stopped.
  if (e.time().timeScale() <= 0) return;
  const float d = player ? tv::math::distance(player->transform().position(), transform()->position()) : 1e9f;
  const bool near = d <= playerDistThresh;
  if (textComp) textComp->setEnabled(!near);
  if (staticLR) staticLR->setEnabled(near);
  frameCounter += e.time().unscaledDeltaTime();
  if (frameCounter > frameThresh) {
    if (textComp) textComp->text = BuildText(e);
    frameCounter = 0;
  }
}
