// Scripted input, one event a line: the frame number, then the event.
//
//   12 key down left              a key by name, as Input::getKey takes it (names may hold spaces)
//   14 key up left shift
//   20 mouse down 0               mouse button 0 (left), 1 (right) or 2 (middle); "mouse up 0"
//   21 mouse move 640 360         pointer position in pixels from the bottom-left
//   22 mouse scroll 1             wheel notches, positive away from the player
//   30 touch 0 began 640 360      touch id, phase (began moved stationary ended canceled), position;
//   35 touch 0 ended              ended, canceled and stationary may leave the position out
//   31 axis Horizontal 1          an axis held at a value (-1..1) until the next line for it
//   40 button 7 down              pad button 0..19 (7 is start); "button 7 up"
//   41 pad connect Wireless Pad   a pad appears with that name; "pad disconnect" removes it
//   50 text hello world           typed characters
//
// Frame numbers count engine frames from 1. Blank lines and lines starting with '#' are skipped;
// a malformed line is logged with its number and skipped, so a bad script never stops a run.
#include "engine/input/InputScript.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace tv {

// The words are the ones parseLine reads, so a phase written out with this parses back to the same
// phase.
const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  // The switch has no default, so a value cast from outside the enumerators ends here.
  return "?";
}

// The builders below and loadText all queue through here. Frames may be pushed in any order, since
// the map sorts them: 30 pushed before 12 still comes out after it.
void InputScript::push(uint64_t frame, InputEvent e) { events_.emplace(frame, std::move(e)); }

void InputScript::key(uint64_t frame, const std::string& name, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  // Lowered as parseLine lowers a name from a file, so "Left Shift" from code and from a script
  // give the same event.
  e.name = format::toLower(name);
  e.down = down;
  push(frame, std::move(e));
}

// The button is queued as given; the 0..4 check is made only on parsed text.
void InputScript::mouseButton(uint64_t frame, int button, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseButton;
  e.index = button;
  e.down = down;
  push(frame, std::move(e));
}

void InputScript::mouseMove(uint64_t frame, float x, float y) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.pos = {x, y};
  push(frame, std::move(e));
}

// The position is stored for every phase. parseLine marks one that was left out with NaN in both
// coordinates.
void InputScript::touch(uint64_t frame, int id, TouchPhase phase, float x, float y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.index = id;
  e.phase = phase;
  e.pos = {x, y};
  push(frame, std::move(e));
}

// The name keeps its case, as it does in parseLine. The value is stored as given; only parsed
// values are clamped to -1..1.
void InputScript::axis(uint64_t frame, const std::string& name, float value) {
  InputEvent e;
  e.kind = InputEvent::Kind::Axis;
  e.name = name;
  e.value = value;
  push(frame, std::move(e));
}

// The event's pad field keeps its default of -1, which makes this a button of the scripted pad.
void InputScript::padButton(uint64_t frame, int button, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::PadButton;
  e.index = button;
  e.down = down;
  push(frame, std::move(e));
}

void InputScript::padConnect(uint64_t frame, const std::string& name) {
  InputEvent e;
  e.kind = InputEvent::Kind::PadConnect;
  e.name = name;
  push(frame, std::move(e));
}

// The characters travel in the name field, untrimmed, so code can queue leading spaces or a '\n',
// which a script line cannot carry.
void InputScript::text(uint64_t frame, const std::string& typed) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.name = typed;
  push(frame, std::move(e));
}

namespace {

// Infinities and NaN are refused, so after parsing a NaN position can only mean "left out". out
// may already be overwritten when this returns false.
bool parseNumber(const std::string& s, float& out) {
  if (!format::parseFloat(s, out)) return false;
  return std::isfinite(out);
}

// Expects a lower-cased word; for anything else down is left as it was.
bool parseDownUp(const std::string& s, bool& down) {
  if (s == "down") {
    down = true;
    return true;
  }
  if (s == "up") {
    down = false;
    return true;
  }
  return false;
}

// The rest of the line after the first n words, single spaces kept (key and pad names).
std::string restAfter(const std::vector<std::string>& words, size_t n) {
  // The split into words has already dropped the original spacing, so "left   shift" comes back as
  // "left shift". With no words after n the result is empty.
  std::string out;
  for (size_t i = n; i < words.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

}  // namespace

// A caller tells a bad line from a skipped one by the error text, as both return false. out is
// written only on success, but frame may already be set when a later check fails.
bool InputScript::parseLine(const std::string& rawLine, uint64_t& frame, InputEvent& out, std::string& error) {
  error.clear();
  std::string line = format::trim(rawLine);
  if (line.empty() || line[0] == '#') return false;
  std::vector<std::string> w;
  {
    std::istringstream ss(line);
    std::string word;
    while (ss >> word) w.push_back(word);
  }
  if (w.size() < 2) {
    error = "expected a frame number and an event";
    return false;
  }
  int f = 0;
  // Frame 0 is accepted although frames count from 1; such an event is simply due at the first
  // take.
  if (!format::parseInt(w[0], f) || f < 0) {
    error = "\"" + w[0] + "\" is not a frame number";
    return false;
  }
  frame = static_cast<uint64_t>(f);
  const std::string kind = format::toLower(w[1]);
  InputEvent e;
  if (kind == "key") {
    // The count is tested first, so w[2] is read only when it exists. It is a minimum, because
    // "key down left shift" has one word more than "key down left".
    if (w.size() < 4 || !parseDownUp(format::toLower(w[2]), e.down)) {
      error = "expected: key down|up NAME";
      return false;
    }
    e.kind = InputEvent::Kind::Key;
    e.name = format::toLower(restAfter(w, 3));
  } else if (kind == "mouse") {
    if (w.size() < 3) {
      error = "expected: mouse down|up|move|scroll ...";
      return false;
    }
    const std::string what = format::toLower(w[2]);
    if (what == "down" || what == "up") {
      int b = 0;
      // The range matches Input::kMouseButtons (5), written out here by hand, so the two have to
      // change together. Extra words also reject the line.
      if (w.size() != 4 || !format::parseInt(w[3], b) || b < 0 || b > 4) {
        error = "expected: mouse down|up 0..4";
        return false;
      }
      e.kind = InputEvent::Kind::MouseButton;
      e.down = what == "down";
      e.index = b;
    } else if (what == "move") {
      if (w.size() != 5 || !parseNumber(w[3], e.pos.x) || !parseNumber(w[4], e.pos.y)) {
        error = "expected: mouse move X Y";
        return false;
      }
      e.kind = InputEvent::Kind::MouseMove;
    } else if (what == "scroll") {
      // Only the vertical part is read; pos.x keeps its default of 0.
      if (w.size() != 4 || !parseNumber(w[3], e.pos.y)) {
        error = "expected: mouse scroll DY";
        return false;
      }
      e.kind = InputEvent::Kind::MouseScroll;
    } else {
      error = "unknown mouse event \"" + w[2] + "\"";
      return false;
    }
  } else if (kind == "touch") {
    int id = 0;
    // Negative ids are refused; Input uses -1 for "no finger".
    if (w.size() < 4 || !format::parseInt(w[2], id) || id < 0) {
      error = "expected: touch ID PHASE [X Y]";
      return false;
    }
    const std::string ph = format::toLower(w[3]);
    e.kind = InputEvent::Kind::Touch;
    e.index = id;
    if (ph == "began")
      e.phase = TouchPhase::Began;
    else if (ph == "moved")
      e.phase = TouchPhase::Moved;
    else if (ph == "stationary")
      e.phase = TouchPhase::Stationary;
    else if (ph == "ended")
      e.phase = TouchPhase::Ended;
    else if (ph == "canceled" || ph == "cancelled")
      e.phase = TouchPhase::Canceled;
    else {
      error = "unknown touch phase \"" + w[3] + "\"";
      return false;
    }
    bool needsPos = e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved;
    if (w.size() == 6) {
      if (!parseNumber(w[4], e.pos.x) || !parseNumber(w[5], e.pos.y)) {
        error = "touch position is not two numbers";
        return false;
      }
    } else if (w.size() == 4 && !needsPos) {
      // NaN rather than 0, because (0, 0) is a real point, the bottom-left corner. It never
      // compares equal, even to itself, so a reader has to test for it with isnan.
      e.pos = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    } else {
      // A single coordinate lands here too: "30 touch 0 began 640" has five words, neither four
      // nor six.
      error = needsPos ? "touch " + ph + " needs a position X Y" : "expected: touch ID PHASE [X Y]";
      return false;
    }
  } else if (kind == "axis") {
    if (w.size() != 4 || !parseNumber(w[3], e.value)) {
      error = "expected: axis NAME VALUE";
      return false;
    }
    e.kind = InputEvent::Kind::Axis;
    e.name = w[2];
    // Out-of-range values are pulled in rather than rejected: 3 becomes 1.
    e.value = math::clamp(e.value, -1.0f, 1.0f);
  } else if (kind == "button") {
    int b = 0;
    // The upper bound follows Input::kPadButtons (20).
    if (w.size() != 4 || !format::parseInt(w[2], b) || b < 0 || b > 19 || !parseDownUp(format::toLower(w[3]), e.down)) {
      error = "expected: button 0..19 down|up";
      return false;
    }
    e.kind = InputEvent::Kind::PadButton;
    e.index = b;
  } else if (kind == "pad") {
    const std::string what = w.size() > 2 ? format::toLower(w[2]) : "";
    // A connect without a name fails this test and falls through to the error below.
    if (what == "connect" && w.size() > 3) {
      e.kind = InputEvent::Kind::PadConnect;
      e.name = restAfter(w, 3);
    } else if (what == "disconnect" && w.size() == 3) {
      e.kind = InputEvent::Kind::PadDisconnect;
    } else {
      error = "expected: pad connect NAME, or pad disconnect";
      return false;
    }
  } else if (kind == "text") {
    if (w.size() < 3) {
      error = "expected: text CHARACTERS";
      return false;
    }
    e.kind = InputEvent::Kind::Text;
    // Keep the typed text as written after "text ".
    size_t at = line.find(w[1]) + w[1].size();
    // Cut from the line rather than rebuilt from words, so inner spacing survives: in "50 text a
    // b" the word is found at 3, at becomes 7, and the result is "a  b" with both spaces.
    e.name = format::trim(line.substr(at));
  } else {
    error = "unknown event \"" + w[1] + "\"";
    return false;
  }
  out = std::move(e);
  return true;
}

int InputScript::loadText(const std::string& text, Log& log, const std::string& sourceName) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, added = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in a warning is the line's place in the
    // file.
    ++lineNo;
    uint64_t frame = 0;
    // A fresh event for each line, so no field carries over from the line before.
    InputEvent e;
    std::string error;
    if (parseLine(line, frame, e, error)) {
      push(frame, std::move(e));
      ++added;
    } else if (!error.empty()) {
      log.warn(fmt::format("{} line {}: {}; skipped", sourceName, lineNo, error));
    }
  }
  return added;
}

// Asks only for the size and never opens the file, so loadFile still has to handle a failed read.
// The error_code overload reports a missing file without throwing.
std::string InputScript::fileProblem(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return "cannot read \"" + path + "\" (" + ec.message() + ")";
  // The limit is 16,777,216 bytes, and a file of exactly that size passes.
  if (size > kMaxFileBytes)
    return fmt::format("\"{}\" is {} bytes, more than the limit of {} bytes for an input script", path, size,
                       kMaxFileBytes);
  return "";
}

// True means the file was read, even if every line in it was bad. Its events join those already
// queued.
bool InputScript::loadFile(const std::string& path, Log& log) {
  // Checked before the read, so an oversized file is never pulled into memory.
  if (std::string why = fileProblem(path); !why.empty()) {
    log.error("input script: " + why);
    return false;
  }
  auto text = Resources::readFile(path);
  if (!text) {
    log.error("input script: cannot read \"" + path + "\"");
    return false;
  }
  int n = loadText(*text, log, "input script " + path);
  log.info(fmt::format("input script: {} events from {}", n, path));
  return true;
}

std::vector<InputEvent> InputScript::take(uint64_t frame) {
  std::vector<InputEvent> out;
  // The first event after frame, so overdue ones are taken as well: with events at 3, 5, 5 and 8,
  // take(5) returns the first three, by frame and then by push order, and leaves 8.
  auto end = events_.upper_bound(frame);
  for (auto it = events_.begin(); it != end; ++it) out.push_back(std::move(it->second));
  // The loop moved the contents out, so these emptied entries must go before pending, lastFrame or
  // another take looks at the map.
  events_.erase(events_.begin(), end);
  return out;
}

}  // namespace tv
