#pragma once
// Input events and the scripted source: events queued for given frames, from code or from a file
// (`tovika --input FILE`). The file format is described at the top of InputScript.cpp.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tv {

class Log;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One change of input state. Both the SDL source and the script produce these.
struct InputEvent {
  enum class Kind { Key, MouseButton, MouseMove, MouseScroll, Touch, Axis, PadButton, PadConnect, PadDisconnect, Text };
  Kind kind = Kind::Key;
  bool down = false;  // Key, MouseButton, PadButton
  std::string name;   // key name, axis name, pad name, typed text
  int index = 0;      // mouse button, touch id, pad button
  int pad = -1;       // which pad (-1: the scripted pad)
  TouchPhase phase = TouchPhase::Began;
  Vec2 pos{0};             // mouse or touch position (pixels from bottom-left), scroll delta
  float value = 0;         // axis value
  bool fromTouch = false;  // a mouse event made from a finger, or a touch made from the mouse:
                           // either way it never feeds back into the other
};

const char* touchPhaseName(TouchPhase p);

class InputScript {
 public:
  // Events for `frame` reach the input API in the engine frame with that frame count (the first
  // frame the engine runs is 1). Events for a frame already past are applied at the next frame.
  void push(uint64_t frame, InputEvent e);
  void key(uint64_t frame, const std::string& name, bool down);
  void mouseButton(uint64_t frame, int button, bool down);
  void mouseMove(uint64_t frame, float x, float y);
  void touch(uint64_t frame, int id, TouchPhase phase, float x, float y);
  void axis(uint64_t frame, const std::string& name, float value);
  void padButton(uint64_t frame, int button, bool down);
  void padConnect(uint64_t frame, const std::string& name);
  void text(uint64_t frame, const std::string& typed);

  // Parses one line of the file format. Blank and comment lines give false with an empty error.
  static bool parseLine(const std::string& line, uint64_t& frame, InputEvent& out, std::string& error);
  // Adds every good line; bad lines are logged with their number and skipped. Returns the count added.
  int loadText(const std::string& text, Log& log, const std::string& sourceName = "input script");
  bool loadFile(const std::string& path, Log& log);
  // A script longer than this is refused unread (a recorded hour of play is well under it).
  static constexpr uintmax_t kMaxFileBytes = 16u << 20;
  // Why a script file cannot be replayed (missing, unreadable, over the limit); "" when it can.
  static std::string fileProblem(const std::string& path);

  // Removes and returns the events due at or before `frame`, in the order they were pushed.
  std::vector<InputEvent> take(uint64_t frame);
  size_t pending() const { return events_.size(); }
  uint64_t lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }
  void clear() { events_.clear(); }

 private:
  std::multimap<uint64_t, InputEvent> events_;  // equal keys keep insertion order
};

}  // namespace tv
