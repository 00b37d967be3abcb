#include "core/TypedText.h"

namespace typed {
namespace {
// Length of the character that starts with byte b: 1 for ASCII and for bytes that start none.
size_t charLength(unsigned char b) {
  if (b >= 0xF0 && b <= 0xF4) return 4;
  if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
  if (b >= 0xC2) return 2;
  return 1;
}
bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The byte where the character beginning at i ends; a truncated character ends at the first byte
// that does not continue it.
size_t nextChar(const std::string& s, size_t i) {
  const size_t len = charLength(static_cast<unsigned char>(s[i]));
  size_t j = i + 1;
  while (j < s.size() && j < i + len && continuation(static_cast<unsigned char>(s[j]))) ++j;
  return j;
}
}  // namespace

size_t PrefixBytes(const std::string& s, size_t chars) {
  size_t i = 0;
  for (size_t n = 0; n < chars && i < s.size(); ++n) i = nextChar(s, i);
  return i;
}

size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = nextChar(s, i)) ++n;
  return n;
}

tv::Routine TypeText(std::function<std::string()> text, std::function<bool(const std::string&)> show, Pace pace,
                     size_t fromChars, std::function<void()> done) {
  for (size_t n = fromChars;; ++n) {
    const std::string now = text();
    if (n > CharCount(now)) {
      if (done) done();
      co_return;
    }
    if (!show(now.substr(0, PrefixBytes(now, n)))) co_return;
    if (pace.realTime)
      co_await tv::wait::realSeconds(pace.seconds);
    else
      co_await tv::wait::seconds(pace.seconds);
  }
}

}  // namespace typed
