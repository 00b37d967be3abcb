/*
 * Turns numbers and times into text and back, with a few string helpers beside them. The grouped
 * and zero-padded forms both start from fixed(), which settles rounding and the sign of zero, and
 * then edit the digits as text. Both number parsers share one template that accepts a string only
 * if all of it is used up. No state is kept between calls.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tv::format {

std::string fixed(double v, int decimals) {
  // A negative decimal count is taken as 0.
  std::string s = fmt::format("{:.{}f}", v, std::max(0, decimals));
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    // "-0.00" reads oddly in a HUD; a value that rounds to zero has no sign.
    bool allZero = std::all_of(s.begin() + 1, s.end(), [](char c) { return c == '0' || c == '.'; });
    if (allZero) s.erase(0, 1);
  }
  return s;
}

std::string number(double v, int decimals) {
  std::string s = fixed(v, decimals);
  bool neg = !s.empty() && s[0] == '-';
  // The sign comes off before grouping, because it would count as a digit: "-123" would turn into
  // "-,123".
  if (neg) s.erase(0, 1);
  size_t dot = s.find('.');
  std::string ip = s.substr(0, dot), fp = dot == std::string::npos ? "" : s.substr(dot);
  std::string out;
  int n = static_cast<int>(ip.size());
  for (int i = 0; i < n; ++i) {
    out += ip[static_cast<size_t>(i)];
    // Digits still to come decide the comma: in "1234567" it follows the 1 (six left) and the 4
    // (three left).
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return (neg ? "-" : "") + out + fp;
}

std::string padded(double v, int intDigits, int decimals) {
  std::string s = fixed(v, decimals);
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.erase(0, 1);
  size_t dot = s.find('.');
  size_t ilen = dot == std::string::npos ? s.size() : dot;
  // The sign doesn't count towards intDigits: padded(-3.5, 2, 1) gives "-03.5".
  if (static_cast<int>(ilen) < intDigits) s.insert(0, static_cast<size_t>(intDigits) - ilen, '0');
  return (neg ? "-" : "") + s;
}

std::string minSecHundredths(float seconds) {
  // Written as a negated test so that NaN, like a negative time, becomes 0.
  if (!(seconds > 0)) seconds = 0;
  // The small addend makes up for floats just under their decimal value: 0.29f times 100 is about
  // 28.9999992, which floor alone would cut to 28.
  long long hundredths = static_cast<long long>(std::floor(static_cast<double>(seconds) * 100.0 + 1e-6));
  long long minutes = hundredths / 6000;
  long long secs = (hundredths / 100) % 60;
  long long hs = hundredths % 100;
  return fmt::format("{}:{:02}:{:02}", minutes, secs, hs);
}

std::string integer(long long v) { return fmt::format("{}", v); }

std::string general(float v) { return fmt::format("{}", v); }
std::string general(double v) { return fmt::format("{}", v); }

namespace {
// Whole-string number parse: surrounding spaces allowed, nothing else.
template <class T>
bool parseWhole(const std::string& in, T& out) {
  std::string s = trim(in);
  if (s.empty()) return false;
  T v{};
  const char* b = s.data();
  // from_chars doesn't accept a leading plus.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), v);
  // Fails on overflow and on leftovers, such as "1.5" read as an int; out is written only after
  // this test.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}
}  // namespace

bool parseInt(const std::string& in, int& out) { return parseWhole(in, out); }
bool parseFloat(const std::string& in, float& out) { return parseWhole(in, out); }

std::string toLower(const std::string& s) {
  std::string o = s;
  // The unsigned char cast is needed because tolower is undefined for negative char values other
  // than EOF.
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}
std::string toUpper(const std::string& s) {
  std::string o = s;
  for (char& c : o) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return o;
}
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    if (at == std::string::npos) {
      // The rest is added even when empty, so an empty input gives one empty piece and "a," split
      // at the comma gives two.
      out.push_back(s.substr(from));
      return out;
    }
    out.push_back(s.substr(from, at - from));
    from = at + 1;
  }
}

}  // namespace tv::format
