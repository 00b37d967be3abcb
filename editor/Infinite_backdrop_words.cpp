/*
 * Loads a text, splits it into a word pool in awake, and fills the UI text with random upper-case
 * picks. Swap_Words and Update_SelectedWords rebuild that text over many frames and assign it only
 * when complete, so the old text stays up meanwhile.
 */
#include "editor/Infinite_backdrop_words.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Infinite_backdrop_words) {
  r.field("text", &Infinite_backdrop_words::text);
  r.field("ui_text", &Infinite_backdrop_words::ui_text);
}

std::vector<std::string> Infinite_backdrop_words::SplitWords(const std::string& source) {
  // Starting with one empty piece means the pool is never empty, even for a missing text, which
  // randomWord relies on. "a, b" gives "a", "" and "b".
  std::vector<std::string> words(1);
  for (char c : source) {
    if (c == ' ' || c == '.' || c == ',' || c == '\n')
      words.emplace_back();
    else
      words.back() += c;
  }
  return words;
}

void Infinite_backdrop_words::awake() {
  tv::Engine& e = engine();
  const std::optional<std::string> source = e.resources().loadText(text);
  if (!source) e.log().warn("Infinite_backdrop_words: text \"" + text + "\" is missing; the backdrop stays blank");
  allWords_array = SplitWords(source.value_or(""));
  Select_Words(kWords);
}

const std::string& Infinite_backdrop_words::randomWord() {
  return allWords_array[static_cast<size_t>(engine().random().range(0, static_cast<int>(allWords_array.size())))];
}

void Infinite_backdrop_words::Select_Words(int n) {
  // Sized to kWords whatever n is, so the indices Swap_Words draws are valid.
  selectedWords_array.assign(kWords, "");
  std::string all;
  for (int i = 0; i < n && i < kWords; ++i) {
    std::string w = randomWord() + " ";
    std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return std::toupper(c); });
    selectedWords_array[static_cast<size_t>(i)] = w;
    all += w;
  }
  if (ui_text) ui_text->text = all;
}

tv::Routine Infinite_backdrop_words::Swap_Words() {
  tv::Random& rng = engine().random();
  const int a = rng.range(0, kWords), b = rng.range(0, kWords);
  std::swap(selectedWords_array[static_cast<size_t>(a)], selectedWords_array[static_cast<size_t>(b)]);
  std::string all;
  for (size_t i = 0; i < selectedWords_array.size(); ++i) {
    all += selectedWords_array[i];
    // Yields at every tenth entry: 3000 entries spread over 300 frames.
    if (i % 10 == 0) co_await tv::wait::nextFrame();
  }
  if (ui_text) ui_text->text = all;
}

tv::Routine Infinite_backdrop_words::Update_SelectedWords() {
  std::string all;
  for (int i = 0; i < kWords; ++i) {
    all += randomWord() + " ";
    if (i % 100 == 0) co_await tv::wait::fixedStep();
  }
  if (ui_text) ui_text->text = all;
  // Starts the next pass as a new routine, so one start keeps the words changing.
  startRoutine(Update_SelectedWords());
}
