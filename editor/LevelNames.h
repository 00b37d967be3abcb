#pragma once
// The custom-level list, "levelNames": every name followed by ":", in creation order. The names
// are the keys the level texts are stored under, so a new name is checked before it is listed.
#include <string>
#include <vector>

class LevelNames {
 public:
  static constexpr size_t kMaxNameLength = 32;

  // Split at ":" without the piece after the last one ("a:b:" -> a, b; "" -> none).
  static std::vector<std::string> Parse(const std::string& stored);
  // Each name followed by ":".
  static std::string Join(const std::vector<std::string>& names);
  // Leading and trailing blanks off.
  static std::string Trim(const std::string& name);
  // Why a (trimmed) name cannot become a level: empty, ":" or a control character in it, longer
  // than 32 characters, already listed, or a key the game itself uses. Empty when it can.
  static std::string Refusal(const std::string& name, const std::vector<std::string>& listed);
  // A name that can hold a level: not empty and not one of the game's own keys.
  static bool Usable(const std::string& name);
  // "level" + n for n names, the number raised past any name already taken.
  static std::string Suggested(const std::vector<std::string>& listed);
};
