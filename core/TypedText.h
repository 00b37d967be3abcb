#pragma once
// Text typed onto the screen a whole character at a time: a multi-byte letter (Thai, Arabic,
// an accented Latin one) appears at once, never as broken bytes.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace typed {

// The pause after each character: scaled game seconds, or real seconds for what types while time
// stands still.
struct Pace {
  float seconds = 0;
  bool realTime = false;
  static Pace Scaled(float s) { return {s, false}; }
  static Pace Real(float s) { return {s, true}; }
};

// Bytes taken by the first `chars` characters of a UTF-8 text (all of it when it has fewer). A
// stray byte that begins no character counts as one character.
size_t PrefixBytes(const std::string& s, size_t chars);
size_t CharCount(const std::string& s);

// Shows the text one more character at a time, pausing `pace` after each: the first `fromChars`
// characters at once (0: begin with the empty text), then one more each step until all is shown.
// `text` is asked again before every step, so a text that changes while it types goes on at the
// same count. `show` gets each prefix and returns false to stop typing; `done` runs right after
// the last pause, once everything was typed.
tv::Routine TypeText(std::function<std::string()> text, std::function<bool(const std::string&)> show, Pace pace,
                     size_t fromChars = 1, std::function<void()> done = {});

}  // namespace typed
