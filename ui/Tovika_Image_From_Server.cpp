/*
 * Pressing C starts a routine that downloads a picture and takes a country code from its pixels.
 * The code for a random number is set before the request goes out, and it stays when the request
 * fails, the reply does not decode or the number read has no code. A second press starts another
 * routine beside a running one, and both write the same country_code.
 */
#include "ui/Tovika_Image_From_Server.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "ui/CountryCodes.h"
#include "ui/TovikaPicture.h"

TOVIKA_COMPONENT(Tovika_Image_From_Server) {
  r.field("url", &Tovika_Image_From_Server::url);
  r.field("country_code", &Tovika_Image_From_Server::country_code);
}

void Tovika_Image_From_Server::update() {
  if (tv::Input* in = engine().service<tv::Input>(); in && in->getKeyDown("c"))
    startRoutine(GetImage_ParseCountryCode());
}

tv::Routine Tovika_Image_From_Server::GetImage_ParseCountryCode() {
  tv::Engine& e = engine();
  countryCodes_script = e.findObjectOfType<CountryCodes>();
  country_code = CountryCodes::Return_CountryCode(e.random().range(0, 301));
  // A path without a scheme is asked of the maker's server, whose host is a setting.
  const std::string lower = tv::format::toLower(url);
  const bool absolute = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  tv::Settings* s = tv::Settings::install(e);
  auto req = tv::WebRequest::get(absolute ? url : (s ? s->url("makerServer", "/" + url) : ""));
  co_await tv::wait::done(req);
  if (!req->error.empty()) {
    e.log().info("error loading img");
    co_return;
  }
  // A reply that is no picture keeps the preset code, as a failed request does.
  const tv::DecodedImage decoded = tv::decodeWebTexture(req->bytes(), req->address());
  if (!decoded.ok()) {
    e.log().info("the reply from " + req->address() + " is not a picture (it " + decoded.error + ")");
    co_return;
  }
  const std::shared_ptr<tv::Texture> t = decoded.texture;
  const int n = tovika_picture::ReadCountryNumber(*t);
  e.log().info(tovika_picture::ReadCountryBits(*t));
  e.log().info(std::to_string(n));
  const std::string code = CountryCodes::Return_CountryCode(n);
  // Only a code read from a picture is lower-cased; the preset stays as the table gives it.
  if (!code.empty()) country_code = tv::format::toLower(code);
}
