/*
 * Locates the streaming-assets folder and loads flag pictures from it; the folder comes from the
 * running engine, or from the default asset directory when no engine exists.
 */
#include "core/StreamingAsset_FileLoader.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

std::string StreamingAsset_FileLoader::StreamingAssetsPath() {
  tv::Engine* e = tv::Engine::current();
  return e ? e->resources().streamingAssetsDir() : tv::Resources::defaultAssetDir() + "/streaming";
}

std::shared_ptr<tv::Texture> StreamingAsset_FileLoader::LoadFlagImage(const std::string& countryCode) {
  // The code becomes part of a path: only two letters may pass.
  bool ok = countryCode.size() == 2;
  // The unsigned char matters, since isalpha is undefined for negative values. A wrong length has
  // already made ok false, and no later letter can turn it back.
  for (unsigned char c : countryCode) ok = ok && std::isalpha(c);
  if (!ok) {
    tv::logger().warn("flags: \"" + countryCode + "\" is not a two-letter country code");
    return nullptr;
  }
  // "GB" becomes "/flags-mini/gb.png" below the folder, so the case of the code does not matter.
  const std::string path = StreamingAssetsPath() + "/flags-mini/" + tv::format::toLower(countryCode) + ".png";
  std::shared_ptr<tv::Texture> t = tv::Texture::fromFile(path);
  if (!t) {
    tv::logger().warn("flags: no flag image at " + path);
    return nullptr;
  }
  t->name = "flags-mini/" + tv::format::toLower(countryCode);
  return t;
}
