/*
 * Loads a text once at start, cuts it into words and appends random picks to the text fields.
 * Without the resource it logs a warning and leaves the fields as they were.
 */
#include "opposition/RandomText_boss.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(RandomText_boss) {
  r.field("textFile", &RandomText_boss::textFile);
  r.field("textComps", &RandomText_boss::textComps);
}

std::vector<std::string> RandomText_boss::Split(const std::string& text, const std::vector<char>& separators) {
  // Starts with one empty piece, so even an empty text gives a list that start can index. "a, b"
  // gives "a", "", "b".
  std::vector<std::string> out(1);
  for (char c : text) {
    if (std::find(separators.begin(), separators.end(), c) != separators.end())
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

void RandomText_boss::start() {
  tv::Engine& e = engine();
  std::optional<std::string> text = e.resources().loadText(textFile);
  if (!text) {
    e.log().warn("RandomText_boss on " + gameObject()->name + ": no text resource \"" + textFile + "\"");
    return;
  }
  words = Split(*text, separator);
  const float last = static_cast<float>(words.size() - 1);
  for (int i = 0; i < kWords; ++i) {
    // The whole part of 0..n-1: the last piece comes up only on an exact n-1.
    const size_t k = static_cast<size_t>(e.random().range(0.0f, last));
    const std::string piece = words[std::min(k, words.size() - 1)] + " ";
    // Every field gets the same pieces in the same order, and an empty piece adds just a space.
    for (tv::Text* t : tv::live(textComps)) t->text += piece;
  }
}
