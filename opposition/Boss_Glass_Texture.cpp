/*
 * Keeps a glowing panel supplied with downloaded pictures. start() creates a white strip texture
 * and launches fetchLoop(), which downloads, checks and then waits for Slide() to finish before
 * asking for the next picture, so a single slide at a time writes to the strip. Slide() works
 * column by column through slideColumn() and hands the result to the material with publish().
 * Independently, update() pulses the emission colour and scrolls the material.
 */
#include "opposition/Boss_Glass_Texture.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Boss_Glass_Texture) { r.field("renderCamImg", &Boss_Glass_Texture::renderCamImg); }

void Boss_Glass_Texture::start() {
  mr = getComponent<tv::MeshRenderer>();
  mat = mr ? mr->material() : nullptr;
  matTexture = std::make_shared<tv::Texture>(kSize, kSize, tv::Color::white());
  matTexture->name = "glassStrip";
  matTexture->apply();
  startRoutine(fetchLoop());
}

void Boss_Glass_Texture::update() {
  if (!mat) return;
  tv::Engine& e = engine();
  const float t = static_cast<float>(e.time().time());
  // The blend factor swings between 0.125 and 0.375, so the glow never goes out and never reaches
  // full red.
  mat->setColor("_EmissionColor",
                tv::math::lerp(tv::Color(0, 0, 0, 0), tv::Color(1, 0, 0, 1), 0.25f + 0.125f * std::sin(t)));
  // One full texture width every 20 seconds.
  offsetX += e.time().deltaTime() / 20;
  mat->mainTextureOffset = tv::Vec2(offsetX, 0.13f);
}

void Boss_Glass_Texture::publish() {
  matTexture->apply();
  if (mat) mat->setTexture("_EmissionMap", matTexture);
}

// Works on rows 256 to 511 only. The old column moves 256 to the left before the new one
// overwrites it: at x = 600, column 600 is copied to 344, then column 88 of the picture is written
// at 600. Columns must be visited in rising order, or a column would be overwritten before it had
// been moved on.
void Boss_Glass_Texture::slideColumn(int x) {
  std::vector<uint8_t>& px = matTexture->pixels();
  const size_t row = static_cast<size_t>(kSize) * 4;
  for (int i = 0; i < kImage; ++i) {
    uint8_t* line = px.data() + static_cast<size_t>(kImage + i) * row;
    std::memcpy(line + static_cast<size_t>(x - kImage) * 4, line + static_cast<size_t>(x) * 4, 4);
    if (x >= 2 * kImage) {
      const tv::Color c = dl_texture->getPixel(x - 2 * kImage, i);
      matTexture->setPixel(x, kImage + i, c);
    }
  }
}

tv::Routine Boss_Glass_Texture::Slide(std::shared_ptr<tv::Texture> image) {
  dl_texture = std::move(image);
  if (tv::Image* ui = renderCamImg.get()) ui->sprite = tv::Sprite::whole(matTexture);  // pivot at the centre
  sliding_ = true;
  for (int x = kImage; x < kSize; ++x) {
    slideColumn(x);
    // Publishing on even columns spreads the 512 columns over 256 physics steps. The last column,
    // 767, is odd, so it depends on the publish() after the loop.
    if (x % 2 == 0) {
      publish();
      co_await tv::wait::fixedStep();
    }
  }
  sliding_ = false;
  ++imagesShown_;
  engine().log().info("image finally loaded!");
  publish();
  // Any further materials on the renderer are dropped after a slide, leaving the first.
  if (tv::MeshRenderer* m = mr.get(); m && m->materials.size() > 1) m->materials.resize(1);
}

tv::Routine Boss_Glass_Texture::fetchLoop() {
  tv::Engine& e = engine();
  const tv::Settings* settings = tv::Settings::install(e);
  const std::string url = settings ? settings->url("makerServer", kPath) : "";
  if (url.empty()) {
    // No host: the panel stays white and nothing goes out.
    e.log().info("texture error: offline");
    co_return;
  }
  for (;;) {
    auto req = tv::WebRequest::get(url);
    co_await tv::wait::done(req);
    e.log().info("texture loading: " + req->error);
    std::string why = req->error;
    std::shared_ptr<tv::Texture> img;
    if (why.empty()) {
      tv::DecodedImage decoded = tv::decodeWebTexture(req->bytes(), req->address());
      img = decoded.texture;
      // The decode result is tested first, so the size is read only from a picture that decoded.
      // Slide() reads columns and rows 0 to 255, hence the minimum size.
      if (!decoded.ok())
        why = "the reply " + decoded.error;
      else if (img->width() < kImage || img->height() < kImage)
        why = "the picture is " + std::to_string(img->width()) + " x " + std::to_string(img->height()) +
              ", smaller than 256 x 256";
    }
    if (!why.empty()) {
      // The strip keeps what it had.
      e.log().info("texture error: " + why);
      // A failed request, decode or size check waits a second and tries again, without limit.
      co_await tv::wait::seconds(1);
      continue;
    }
    e.log().info("texture loading no problem");
    co_await Slide(img);
    co_await tv::wait::seconds(1);
  }
}
