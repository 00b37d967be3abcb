/*
 * Turns the stored name list into a vector and back, and vets new names. Refusal expects a name
 * already passed through Trim, and its ban on ":" is what lets Parse recover exactly what Join
 * wrote.
 */
#include "editor/LevelNames.h"

#include <algorithm>

#include "core/PrefKeys.h"

std::vector<std::string> LevelNames::Parse(const std::string& stored) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    // Two separators in a row yield an empty name, which Usable rejects.
    if (stored[i] != ':') continue;
    out.push_back(stored.substr(start, i - start));
    start = i + 1;
  }
  return out;  // the piece after the last ":" is dropped
}

std::string LevelNames::Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += n + ":";
  return out;
}

std::string LevelNames::Trim(const std::string& name) {
  const char* blanks = " \t\r\n\v\f";
  const size_t a = name.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return name.substr(a, name.find_last_not_of(blanks) - a + 1);
}

std::string LevelNames::Refusal(const std::string& name, const std::vector<std::string>& listed) {
  if (name.empty()) return "the name is empty";
  if (name.find(':') != std::string::npos) return "a name cannot hold \":\"";
  // Read as unsigned, so UTF-8 bytes above 0x7f do not turn negative and count as control
  // characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return "a name cannot hold control characters";
  // Characters, not bytes: a UTF-8 continuation byte does not start one.
  const auto chars = std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; });
  if (static_cast<size_t>(chars) > kMaxNameLength) return "a name is at most 32 characters";
  if (std::find(listed.begin(), listed.end(), name) != listed.end()) return "the name is already listed";
  if (PrefKeys::IsSystemKey(name)) return "the name is one of the game's own keys";
  return {};
}

bool LevelNames::Usable(const std::string& name) { return !name.empty() && !PrefKeys::IsSystemKey(name); }

std::string LevelNames::Suggested(const std::vector<std::string>& listed) {
  // Ends because the list is finite. With only "level1" listed, n starts at 1, finds it taken and
  // returns "level2".
  for (size_t n = listed.size();; ++n) {
    std::string s = "level" + std::to_string(n);
    if (std::find(listed.begin(), listed.end(), s) == listed.end()) return s;
  }
}
