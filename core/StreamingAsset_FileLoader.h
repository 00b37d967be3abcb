#pragma once
// Files of the streaming-assets folder (assets/streaming/).
#include <memory>
#include <string>

namespace tv {
class Texture;
}

class StreamingAsset_FileLoader {
 public:
  // The streaming-assets folder of the running game.
  static std::string StreamingAssetsPath();
  // The flag of a two-letter country code ("/flags-mini/" + code in lower case + ".png").
  // Anything but two letters, or a flag that is not there, gives null and a log line.
  static std::shared_ptr<tv::Texture> LoadFlagImage(const std::string& countryCode);
};
