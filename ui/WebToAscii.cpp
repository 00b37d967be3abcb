/*
 * Fetches a search page, picks picture addresses out of its text, downloads them one after another
 * and then cycles through the results until the routine is stopped. Fetch carries the whole path:
 * ScrapeImageAddresses gives the list, pictures holds the decoded textures, and each turn hands
 * one to AssignTextureToImageComp and then to ConvertImageToASCII. That order matters, because the
 * first call resizes the shared texture and the text is made from the resized picture.
 */
#include "ui/WebToAscii.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureResize.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/TextArt.h"

TOVIKA_COMPONENT(WebToAscii) {
  r.field("hashTag", &WebToAscii::hashTag);
  r.field("imgComp", &WebToAscii::imgComp);
  r.field("textComp", &WebToAscii::textComp);
}

std::vector<std::string> WebToAscii::ScrapeImageAddresses(const std::string& page) {
  std::vector<std::string> out;
  for (const std::string& line : tv::format::split(page, '\n')) {
    if (out.size() >= static_cast<size_t>(kMaxPictures)) break;
    if (line.find("data-url=") == std::string::npos) continue;
    const size_t a = line.find('"');
    // A missing first quote makes b npos too, so one test drops lines lacking either quote. For
    // data-url="abc" the quotes sit at 9 and 13, and substr(10, 3) gives abc.
    const size_t b = a == std::string::npos ? a : line.find('"', a + 1);
    if (b == std::string::npos) continue;
    const std::string url = line.substr(a + 1, b - a - 1);
    // Whatever the page says, only web addresses are fetched.
    const std::string lower = tv::format::toLower(url);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The lower-case copy serves the test alone; the address is kept in its own case.
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) continue;
    out.push_back(url);
  }
  return out;
}

void WebToAscii::start() { startRoutine(Fetch()); }

void WebToAscii::update() {
  tv::Input* in = engine().service<tv::Input>();
  if (!in || !in->anyKeyDown()) return;
  // Two Fetch routines at once would both clear and fill pictures, so the old one ends first.
  stopAllRoutines();
  startRoutine(Fetch());
}

tv::Routine WebToAscii::Fetch() {
  tv::Engine& e = engine();
  tv::Settings* s = tv::Settings::install(e);
  const std::string query = "/search?f=images&vertical=news&q=" + tv::web::escape(hashTag) + "&src=typd&lang=en";
  auto search = tv::WebRequest::get(s ? s->url("imageSearch", query) : "");
  co_await tv::wait::done(search);
  if (!search->error.empty()) e.log().info("image search: " + search->error);
  const std::vector<std::string> urls = ScrapeImageAddresses(search->text());
  pictures.clear();
  for (const std::string& url : urls) {
    auto req = tv::WebRequest::get(url);
    co_await tv::wait::done(req);
    // A failed download shows the placeholder picture, like any other.
    pictures.push_back(tv::decodeWebTexture(req->error.empty() ? req->bytes() : "", req->address()).texture);
  }
  // An empty list would make the modulo below divide by zero.
  if (pictures.empty()) co_return;
  for (size_t i = 0;; i = (i + 1) % pictures.size()) {
    if (pictures[i]) {
      AssignTextureToImageComp(pictures[i]);
      if (textComp) textComp->text = ConvertImageToASCII(*pictures[i]);
    }
    // The wait stands outside the test, so an empty slot still takes its two seconds and the
    // endless loop yields on every turn.
    co_await tv::wait::seconds(2);
  }
}

void WebToAscii::AssignTextureToImageComp(const std::shared_ptr<tv::Texture>& t) {
  if (!t || t->empty()) return;
  // Keeps the proportions at a width of 300: a 600 by 300 picture gives 0.5 * 300 = 150. On its
  // next turn it already measures 300 by 150 and is not resized again.
  const float h = static_cast<float>(t->height()) / static_cast<float>(t->width()) * 300.0f;
  if (t->width() != 300 || t->height() != static_cast<int>(h)) tv::resizeNearest(*t, 300, static_cast<int>(h));
  if (!imgComp) return;
  imgComp->sprite = tv::Sprite::whole(t);
  // Without a picture the image stays off: a bare image draws as a blank white box.
  imgComp->setEnabled(true);
  if (tv::RectTransform* rt = imgComp->gameObject()->getComponent<tv::RectTransform>())
    rt->sizeDelta = tv::Vec2(300, h);
}

std::string WebToAscii::ConvertImageToASCII(const tv::Texture& t) {
  if (textComp) textComp->text.clear();
  return textart::Convert(t, 100, 13000);
}
