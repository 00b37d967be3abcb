/*
 * Checks flag pictures and the streaming folder's diagnostic against a throwaway asset folder
 * holding a single 4 by 2 picture, de.png. Each test makes the folder first and starts an engine
 * on its options, so the static loader reads from there. Results are judged by the returned
 * texture and by the engine's log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/StreamingAsset_FileLoader.h"
#include "core/StreamingAssetsTest.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "support/Paths.h"

using namespace tv;

namespace {
// An asset folder with one flag, made for the test.
struct FlagFolder {
  std::filesystem::path dir;
  FlagFolder() {
    // The process id keeps test runs in parallel from sharing, and deleting, one folder.
    dir = tv::test::outPath("tovika_flags_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "streaming" / "flags-mini");
    Texture t(4, 2, Color::red());
    EXPECT_TRUE(t.savePng((dir / "streaming" / "flags-mini" / "de.png").string()));
  }
  ~FlagFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  EngineOptions options() const {
    EngineOptions o;
    o.assetDir = dir.string();
    return o;
  }
};
}  // namespace

TEST(LocalizationFlags, OnlyTwoLetterCodesReachTheFlagFolder) {
  FlagFolder folder;
  Engine e(folder.options());
  for (const char* code : {"DE", "de", "De"}) {
    auto t = StreamingAsset_FileLoader::LoadFlagImage(code);
    ASSERT_TRUE(t) << code;
    EXPECT_EQ(t->width(), 4);
  }
  for (const char* code : {"", "D", "DEU", "..", "d/", "1e", "../de"}) {
    // Cleared for each code, so an earlier refusal cannot satisfy the check.
    e.log().clear();
    EXPECT_FALSE(StreamingAsset_FileLoader::LoadFlagImage(code)) << code;
    EXPECT_TRUE(e.log().contains("is not a two-letter country code")) << code;
  }
  e.log().clear();
  EXPECT_FALSE(StreamingAsset_FileLoader::LoadFlagImage("fr"));  // a code with no flag file
  EXPECT_TRUE(e.log().contains("no flag image"));
}

TEST(LocalizationFlags, StreamingDiagnosticLogsTheFolderAndSurvivesAMissingPicture) {
  FlagFolder folder;
  Engine e(folder.options());
  auto* d = e.createObject("diag")->addComponent<StreamingAssetsTest>();
  e.frame(1.0f / 60.0f);
  EXPECT_TRUE(e.log().contains((folder.dir / "streaming").string()));
  EXPECT_FALSE(d->tex);
  EXPECT_TRUE(e.log().contains("could not read"));
}
