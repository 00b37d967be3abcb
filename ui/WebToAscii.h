#pragma once
// A display piece of the more-info page: searches a social network's news pictures for a word,
// downloads up to fifty and shows them in turn every two seconds, each beside its text art.
// Any key fetches again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace tv {
class Image;
class Text;
class Texture;
}  // namespace tv

class WebToAscii : public tv::Behaviour {
 public:
  static constexpr int kMaxPictures = 50;
  std::string hashTag = "war";
  tv::Ref<tv::Image> imgComp;
  tv::Ref<tv::Text> textComp;
  std::vector<std::shared_ptr<tv::Texture>> pictures;

  // The picture addresses of a search page: per line holding "data-url=", the text between its
  // first two double quotes; only http(s) addresses, at most 50, in order.
  static std::vector<std::string> ScrapeImageAddresses(const std::string& page);
  void AssignTextureToImageComp(const std::shared_ptr<tv::Texture>& texture_arg);
  std::string ConvertImageToASCII(const tv::Texture& texture_arg);
  tv::Routine Fetch();

  void start() override;
  void update() override;
};
