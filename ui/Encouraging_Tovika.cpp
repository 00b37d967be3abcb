/*
 * Shows a speech box by a character, filled from a server. UpdateDontRun watches the distance to
 * the player and starts FetchOnlineImg, which decodes a picture, reads a name and a country code
 * out of it, prepares the box and sets imageLoaded. From then on UpdateDontRun moves imageLerpVal
 * and SetColor turns it into colours, while LoadFlagImage brings the flag in separately.
 * FetchOnlineMSG and ShowText are a second path, which fades in a plain text by time alone.
 */
#include "ui/Encouraging_Tovika.h"

#include <algorithm>

#include "core/StreamingAsset_FileLoader.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/CountryCodes.h"
#include "ui/TovikaPicture.h"

TOVIKA_COMPONENT(Encouraging_Tovika) {
  r.field("canvas_obj", &Encouraging_Tovika::canvas_obj);
  r.field("speechBox", &Encouraging_Tovika::speechBox);
  r.field("imageBox_in_speechBox", &Encouraging_Tovika::imageBox_in_speechBox);
  r.field("flag_image", &Encouraging_Tovika::flag_image);
  r.field("message", &Encouraging_Tovika::message);
  r.field("frameCounterThresh", &Encouraging_Tovika::frameCounterThresh);
}

namespace {
const tv::Color kClear = tv::Color::clear();
const tv::Color kWhite(1, 1, 1, 1);
const tv::Color kBlack(0, 0, 0, 1);

void setOn(tv::Component* b, bool on) {
  if (b) b->setEnabled(on);
}
}  // namespace

void Encouraging_Tovika::start() {
  tv::Engine& e = engine();
  player = e.findWithTag("Player");
  // Hidden until there is something to show; both fetch routines switch the canvas, box and
  // message on again.
  if (canvas_obj) canvas_obj->setActive(false);
  setOn(speechBox.get(), false);
  setOn(message.get(), false);
  countryCodes_script = getComponent<CountryCodes>();
  anim = gameObject()->getComponentInChildren<tv::Animator>();
  // Each copy gets its own speed, so several in one scene do not move in step.
  if (anim) anim->speed = e.random().range(0.8f, 1.2f);
}

std::string Encouraging_Tovika::RandomCharacters() {
  static const char* letters = "abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 8; ++i) s += letters[engine().random().range(0, 26)];
  return s;
}

std::string Encouraging_Tovika::DecryptUserName(const tv::Texture& t) {
  const std::string name = tovika_picture::ReadUserName(t);
  // Each call makes up a new random name, so a caller that needs a lasting one must keep the
  // result, as the message text does.
  if (name.empty() || name == "uninitialized" || name == "kelbrand0000000") return RandomCharacters();
  return name;
}

std::string Encouraging_Tovika::DecryptBinaryToCountryCode(const tv::Texture& t) {
  return tovika_picture::ReadCountryCode(t);
}

// LoadFlagImage uses this for its log line only; the flag itself comes through
// StreamingAsset_FileLoader.
std::string Encouraging_Tovika::FlagAddress(const std::string& dataPath, const std::string& code) {
  return "jar:file://" + dataPath + "!/assets" + "/flags-mini/" + code + ".png";
}

void Encouraging_Tovika::UpdateDontRun() {
  if (!player) return;
  tv::Engine& e = engine();
  const tv::Vec3 me = transform()->position(), p = player->transform().position();
  // Applies only when the player is ahead in x; one far behind leaves the object in place. The
  // return keeps the steps below from running on an object that is being destroyed.
  if (p.x - me.x > 50) {
    e.destroy(gameObject());
    return;
  }
  const float d = tv::math::distance(me, p);
  // Spaces out the distance test: with a threshold of 10 it runs on every 11th call. activated is
  // set before the fetch and not cleared on failure, so a failed fetch is not repeated.
  if (!activated && ++frameCounter > frameCounterThresh) {
    frameCounter = 0;
    if (d < 5) {
      activated = true;
      startRoutine(FetchOnlineImg());
    }
  }
  if (imageLoaded) {
    // Rises within 2 units of the player and falls beyond, at 1.5 per second. A full fade takes
    // about 0.67 s and can turn round at any point.
    imageLerpVal += (d < 2 ? 1.5f : -1.5f) * e.time().deltaTime();
    imageLerpVal = std::clamp(imageLerpVal, 0.0f, 1.0f);
    SetColor(imageLerpVal);
  }
}

// Splits the fade in two: below 0.5 only the box changes, so 0.25 puts it halfway from clear to
// white, and from 0.5 the contents follow on a white box.
void Encouraging_Tovika::SetColor(float lerpVal) {
  if (lerpVal < 0.5f) {
    if (speechBox) speechBox->color = tv::math::lerp(kClear, kWhite, 2 * lerpVal);
    return;
  }
  if (speechBox) speechBox->color = kWhite;
  // Starts at 0 and reaches 1 at lerpVal 0.75, since (0.75 - 0.5) * 4 = 1, so the contents come in
  // during the third quarter.
  const float w = (lerpVal - 0.5f) * 4;
  if (imageBox_in_speechBox) imageBox_in_speechBox->color = tv::Color(1, 1, 1, w);
  if (flag_image) flag_image->color = tv::math::lerp(kClear, kWhite, w);
  if (message) message->color = tv::math::lerp(kClear, kBlack, w);
}

tv::Routine Encouraging_Tovika::FetchOnlineImg() {
  tv::Engine& e = engine();
  tv::Settings* s = tv::Settings::install(e);
  auto req = tv::WebRequest::get(s ? s->url("makerServer", "/tovika_image_fetch.php?random=3") : "");
  co_await tv::wait::done(req);
  if (!req->error.empty()) {
    e.log().info("error loading img");
    co_return;
  }
  // A reply that is no picture fails like the request: the placeholder's checker would read as a
  // country of its own.
  const tv::DecodedImage decoded = tv::decodeWebTexture(req->bytes(), req->address());
  if (!decoded.ok()) {
    e.log().info("error loading img");
    co_return;
  }
  std::shared_ptr<tv::Texture> picture = decoded.texture;
  // Read before anything on screen is touched, so a picture that is turned down leaves the box
  // hidden.
  const std::string code = DecryptBinaryToCountryCode(*picture);
  e.log().info("country code: " + code);
  // A picture without a country in the table is not shown at all.
  if (code.empty()) co_return;
  // Cleared before the canvas is switched on, so nothing shows for a frame in its old colours.
  for (tv::Graphic* g : std::initializer_list<tv::Graphic*>{imageBox_in_speechBox.get(), speechBox.get(),
                                                            flag_image.get(), message.get()})
    if (g) g->color = kClear;
  if (canvas_obj) canvas_obj->setActive(true);
  setOn(speechBox.get(), true);
  setOn(message.get(), true);
  // The member shares ownership, so the texture outlives this routine and its local pointer.
  tex = picture;
  if (imageBox_in_speechBox) imageBox_in_speechBox->sprite = tv::Sprite::whole(tex);
  if (message) {
    // The name comes out of a fetched picture, so it is shown letter by letter and not read as
    // markup.
    message->supportRichText = false;
    message->text = DecryptUserName(*tex);
  }
  startRoutine(LoadFlagImage(code));
  // Set once the sprite and text are in place, because it lets UpdateDontRun start the fade. The
  // flag is not waited for and appears when its own routine is done.
  imageLoaded = true;
}

// The code is taken by value because the routine goes on after its caller has returned, when a
// reference to the caller's string could be dangling.
tv::Routine Encouraging_Tovika::LoadFlagImage(std::string countryCode) {
  // The package address stands for the streaming folder, where the flags are.
  std::shared_ptr<tv::Texture> f = StreamingAsset_FileLoader::LoadFlagImage(countryCode);
  co_await tv::wait::nextFrame();
  // A missing flag (the engine's 8-pixel placeholder, or nothing) falls back to "us", once.
  if (!f || f->width() == 8) {
    engine().log().info("no flag at " + FlagAddress(engine().resources().assetDir(), countryCode));
    if (countryCode != "us") startRoutine(LoadFlagImage("us"));
    co_return;
  }
  flag = f;
  if (flag_image) {
    flag_image->sprite = tv::Sprite::whole(flag);
    // The width is fixed at 5 and the height keeps the picture's proportions: 60 by 40 pixels
    // gives 5 by 3.33. Starting with 5.0f keeps the division from being done in integers.
    if (tv::RectTransform* rt = flag_image->gameObject()->getComponent<tv::RectTransform>())
      rt->sizeDelta = tv::Vec2(5, 5.0f * flag->height() / flag->width());
  }
}

tv::Routine Encouraging_Tovika::FetchOnlineMSG() {
  tv::Engine& e = engine();
  tv::Settings* s = tv::Settings::install(e);
  const std::string key = s ? s->value("encouragementKey") : "";
  // The query carries the game's fixed key: it is never logged.
  auto req = tv::WebRequest::get(s ? s->url("makerServer", "/encouragement.php?gimme=" + tv::web::escape(key)) : "");
  co_await tv::wait::done(req);
  if (!req->error.empty()) {
    e.log().info("error fetching encouraging text");
    co_return;
  }
  if (canvas_obj) canvas_obj->setActive(true);
  setOn(speechBox.get(), true);
  setOn(message.get(), true);
  if (message) {
    message->supportRichText = false;
    message->text = req->text();
  }
  startRoutine(ShowText());
}

tv::Routine Encouraging_Tovika::ShowText() {
  if (speechBox) speechBox->color = kClear;
  if (message) message->color = kClear;
  // Alpha follows the time passed, so the fade takes about a second at any frame rate. The box
  // stays fainter than the text: at a = 0.5 it has 0.4.
  for (float a = 0; a <= 1; a += engine().time().deltaTime()) {
    co_await tv::wait::endOfFrame();
    if (speechBox) speechBox->color = tv::Color(1, 1, 1, 0.8f * a);
    if (message) message->color = tv::Color(1, 1, 1, a);
  }
}
