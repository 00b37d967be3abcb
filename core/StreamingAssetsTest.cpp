/*
 * Logs the streaming-assets folder at start and tries to load one picture from it; a failed load
 * leaves tex null and adds a warning.
 */
#include "core/StreamingAssetsTest.h"

#include "core/StreamingAsset_FileLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(StreamingAssetsTest) {}

void StreamingAssetsTest::start() {
  const std::string dir = StreamingAsset_FileLoader::StreamingAssetsPath();
  engine().log().info(dir);
  tex = tv::Texture::fromFile(dir + "/frame-000150.jpg");
  if (!tex) engine().log().warn("streaming assets: could not read " + dir + "/frame-000150.jpg");
}
