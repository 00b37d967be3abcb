// Typed text: whole characters at a time, at the caller's pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TypedText.h"
#include "engine/core/Engine.h"

namespace {

// True when s is well-formed UTF-8 (no cut or stray bytes, no overlong forms).
bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80                   ? 1
                 : (b >= 0xC2 && b <= 0xDF) ? 2
                 : (b >= 0xE0 && b <= 0xEF) ? 3
                 : (b >= 0xF0 && b <= 0xF4) ? 4
                                            : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    if (len == 3 && b == 0xE0 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;
    i += len;
  }
  return true;
}

struct Typist : tv::Behaviour {
  std::vector<std::string> shown;
  void type(const std::string& text, typed::Pace pace, size_t from = 1) {
    startRoutine(typed::TypeText([text] { return text; },
                                 [this](const std::string& s) {
                                   shown.push_back(s);
                                   return true;
                                 },
                                 pace, from));
  }
};

}  // namespace

TEST(TypedText, ThaiLineGrowsByWholeCharacters) {
  tv::Engine e;
  auto* t = e.createObject("typist")->addComponent<Typist>();
  const std::string line = "สวัสดีครับ โลก";  // tone marks and vowels are characters of their own
  t->type(line, typed::Pace::Scaled(1.0f / 30.0f));
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);

  ASSERT_EQ(t->shown.size(), typed::CharCount(line));
  EXPECT_EQ(t->shown.back(), line);
  std::string before;
  for (const std::string& s : t->shown) {
    EXPECT_TRUE(validUtf8(s)) << s;
    EXPECT_EQ(s.compare(0, before.size(), before), 0) << "not a continuation of the last step";
    EXPECT_EQ(typed::CharCount(s), typed::CharCount(before) + 1) << s;
    before = s;
  }
}

TEST(TypedText, ScaledPaceHoldsWhileTimeStandsRealPaceDoesNot) {
  tv::Engine e;
  auto* scaled = e.createObject("scaled")->addComponent<Typist>();
  auto* real = e.createObject("real")->addComponent<Typist>();
  scaled->type("abc", typed::Pace::Scaled(0.05f));
  real->type("abc", typed::Pace::Real(0.05f), 0);  // from the empty text
  e.time().setTimeScale(0);
  for (int i = 0; i < 30; ++i) e.frame(1.0f / 60.0f);
  EXPECT_EQ(scaled->shown, std::vector<std::string>({"a"}));
  EXPECT_EQ(real->shown, std::vector<std::string>({"", "a", "ab", "abc"}));
}

TEST(TypedText, CountsStrayBytesAsCharacters) {
  // A cut multi-byte letter or a stray byte still steps forward and is never split further.
  const std::string cut = std::string("a") + "\xE0\xB8" + "b" + "\x80";
  EXPECT_EQ(typed::CharCount(cut), 4u);
  EXPECT_EQ(typed::PrefixBytes(cut, 2), 3u);
  EXPECT_EQ(typed::PrefixBytes(cut, 99), cut.size());
  EXPECT_EQ(typed::PrefixBytes("", 3), 0u);
}
