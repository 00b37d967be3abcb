// Casing and Arabic shaping as the localization uses them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/text/TextServices.h"

namespace {

using tv::text::shapeArabic;
using tv::text::toUtf32;
using tv::text::toUtf8;

TEST(TextCasing, UpperAndLowerFollowRootLocaleRules) {
  struct Case {
    const char* in;
    const char* upper;
    const char* lower;
  };
  const Case cases[] = {
      {"Level 3", "LEVEL 3", "level 3"},
      {"straße", "STRASSE", "straße"},             // grows by one letter
      {"ÇAĞRI işte", "ÇAĞRI IŞTE", "çağri işte"},  // root rules, not Turkish ones
      {"Привет", "ПРИВЕТ", "привет"},
      {"สวัสดี", "สวัสดี", "สวัสดี"},  // no case in Thai
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tv::text::toUpper(c.in), c.upper) << c.in;
    EXPECT_EQ(tv::text::toLower(c.in), c.lower) << c.in;
  }
}

TEST(TextCasing, MalformedUtf8IsReplacedAndLogged) {
  tv::Engine engine;
  std::string bad =
      "ab\xC3(\xFF"
      "c";
  EXPECT_EQ(tv::text::toUpper(bad),
            "AB\xEF\xBF\xBD(\xEF\xBF\xBD"
            "C");
  EXPECT_TRUE(engine.log().contains("malformed UTF-8"));
  // Overlong and surrogate encodings are malformed too; a cut sequence at the end as well.
  EXPECT_EQ(toUtf32("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));
  EXPECT_EQ(toUtf32("\xED\xA0\x80"), std::u32string(U"\uFFFD\uFFFD\uFFFD"));
  EXPECT_EQ(toUtf32("x\xE2\x82"), std::u32string(U"x\uFFFD\uFFFD"));
}

TEST(TextUtf, RoundTripsEveryPlane) {
  std::u32string s = U"a\u00E9\u0E01\uFEFB\U0001F600";
  EXPECT_EQ(toUtf32(toUtf8(s)), s);
  EXPECT_EQ(toUtf8(s).size(), 1u + 2u + 3u + 3u + 4u);
}

TEST(ArabicShaping, WordsBecomeJoinedFormsInVisualOrder) {
  struct Case {
    const char* logical;
    std::u32string visual;
  };
  const Case cases[] = {
      // seen (initial), lam+alef (final ligature), meem (isolated): drawn meem first.
      {"سلام", U"\uFEE1\uFEFC\uFEB3"},
      // meem initial, reh final, hah initial, beh medial, alef final.
      {"مرحبا", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
      {"لا", U"\uFEFB"},  // isolated lam-alef
      {"ب", U"\uFE8F"},   // a lone letter stays isolated
      // Two words: the second word is drawn to the left of the first.
      {"بب ب", U"\uFE8F \uFE90\uFE91"},
      // Latin before Arabic keeps its place; the Arabic run is reversed on its own.
      {"Level سلام", U"Level \uFEE1\uFEFC\uFEB3"},
      // Digits inside Arabic keep their left-to-right order.
      {"ب 12", U"12 \uFE8F"},
      // Persian peh and Urdu letters come from the FB50 block.
      {"پپ", U"\uFB57\uFB58"},
  };
  for (const Case& c : cases) EXPECT_EQ(toUtf32(shapeArabic(c.logical)), c.visual) << c.logical;
}

TEST(ArabicShaping, OtherTextPassesUnchangedAndLinesStayInOrder) {
  EXPECT_EQ(shapeArabic("HELLO, world 12:30"), "HELLO, world 12:30");
  EXPECT_EQ(shapeArabic(""), "");
  // Each line is reordered alone, and line order is kept.
  EXPECT_EQ(toUtf32(shapeArabic("لا\nب")), std::u32string(U"\uFEFB\n\uFE8F"));
  for (char32_t c : toUtf32(shapeArabic("مرحبا بالعالم"))) {
    if (c == U' ') continue;
    EXPECT_TRUE(tv::text::isPresentationForm(c)) << std::hex << static_cast<uint32_t>(c);
  }
}

}  // namespace
