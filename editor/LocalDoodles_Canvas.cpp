/*
 * Loads twenty drawings from disk, shows them as buttons and plays the enlarge, diagnose and
 * shrink sequence on the one tapped. The work is spread over four routines (loader, opening or
 * closing animation, diagnosis, resize) whose handles stopAll clears before a tap or a quit starts
 * new ones. The loader keeps its place in nextToLoad_ and loaded_, so a tap can interrupt it and
 * the end of a shrink can resume it. A button becomes clickable only after its drawing has been
 * read and found to hold ink.
 */
#include "editor/LocalDoodles_Canvas.h"

#include <cmath>
#include <filesystem>

#include "core/LocalizationManager.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(LocalDoodles_Canvas) {
  r.field("diagnosisPanel_rectTrans", &LocalDoodles_Canvas::diagnosisPanel_rectTrans);
  r.field("diagnosisText", &LocalDoodles_Canvas::diagnosisText);
  r.field("percentageText", &LocalDoodles_Canvas::percentageText);
  r.field("mentalConditions", &LocalDoodles_Canvas::mentalConditions);
  r.field("quitButton", &LocalDoodles_Canvas::quitButton);
  r.method("QuitScene", &LocalDoodles_Canvas::QuitScene);
}

namespace {
// PNG stores its numbers with the highest byte first: 00 00 01 00 gives 256. The cast keeps bytes
// above 127 from being sign-extended into the higher bits. The caller makes sure that four bytes
// exist from `at`.
uint32_t bigEndian(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}
tv::Vec2 lerp(tv::Vec2 a, tv::Vec2 b, float t) { return a + (b - a) * t; }
}  // namespace

std::string LocalDoodles_Canvas::DoodlePath(int i) const {
  return engine().resources().persistentDataDir() + "/doodles/" + std::to_string(i) + ".png";
}

bool LocalDoodles_Canvas::Check_BlankPicture(const tv::Texture& image) {
  // Only pure opaque black is ink (colours compared as bytes, which is finer than 1e-10 apart).
  const std::vector<uint8_t>& px = image.pixels();
  // A single ink pixel settles it. Near-black such as 1, 1, 1, 255 does not count, nor does black
  // with alpha 254, and a picture without pixels comes out blank.
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0 && px[i + 3] == 255) return false;
  return true;
}

std::shared_ptr<tv::Texture> LocalDoodles_Canvas::DecodeDoodle(const std::string& bytes, std::string& why) {
  why.clear();
  if (bytes.empty()) return nullptr;  // a placeholder: blank, nothing to say
  if (bytes.size() > kMaxFileBytes) {
    why = std::to_string(bytes.size()) + " bytes, more than a doodle can be";
    return nullptr;
  }
  // The size is read from the header before anything is decoded.
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  // A PNG opens with 8 signature bytes and a 4-byte chunk length, then "IHDR" at 12, the width at
  // 16 and the height at 20. The 24 bytes demanded here are what the two reads below need.
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    why = "not a PNG picture";
    return nullptr;
  }
  const uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
  if (w != kSide || h != kSide) {
    why = std::to_string(w) + " by " + std::to_string(h) + ", not 256 by 256";
    return nullptr;
  }
  auto t = std::make_shared<tv::Texture>();
  // The decoded size is checked again, since the loader's copy loop relies on real rows and
  // columns of a 256 by 256 picture and not just on the header's word.
  if (!t->loadImage(bytes) || t->width() != kSide || t->height() != kSide) {
    why = "the picture does not decode";
    return nullptr;
  }
  return t;
}

void LocalDoodles_Canvas::awake() {
  tv::Engine& e = engine();
  // The overlay gives way to the gallery.
  if (e.scenes().sceneByBuildIndex(kOverlayScene)) e.scenes().unloadSceneAsync(kOverlayScene);
}

void LocalDoodles_Canvas::start() {
  tv::Engine& e = engine();
  raw_texture.assign(imgCount, nullptr);
  // Child 0 is no doodle button, so child 1 becomes index 0 and child 20 index 19. The three lists
  // grow together, which lets one index serve them all.
  for (int i = 1; i <= imgCount && i < transform()->childCount(); ++i) {
    tv::GameObject* b = transform()->child(i)->gameObject();
    buttonRects.emplace_back(b->getComponent<tv::RectTransform>());
    buttonComps.emplace_back(b->getComponent<tv::Button>());
    button_imgs.emplace_back(b->getComponent<tv::Image>());
    if (tv::Button* btn = buttonComps.back().get()) {
      const int index = i - 1;
      btn->onClick.addListener([this, index] { Button_Click(index); }, this);
    }
  }
  if (static_cast<int>(buttonRects.size()) < imgCount || !buttonRects[0]) {
    e.log().error("LocalDoodles_Canvas: the gallery needs 20 doodle buttons as children 1 to 20");
    return;
  }
  clickedButtonPosition = tv::Vec2(-260, 0);
  buttonSize_orig = buttonRects[0]->sizeDelta;
  maxSize = tv::Vec2(450, 253);
  for (int i = 0; i < imgCount; ++i) setClickable(i, false);  // until its doodle is read
  // The panel's scale is taken before the opening animation shrinks everything to nothing.
  if (diagnosisPanel_rectTrans) disagnosisPanel_fullSize = diagnosisPanel_rectTrans->transform()->localScale();
  loader_ = startRoutine(Set_LocalImages_To_ImgComp());
  anim_ = startRoutine(StartUp_Animation(true));
  if (diagnosisPanel_rectTrans) {
    diagnosisPanel_rectTrans->gameObject()->setActive(false);
    // A tap on the panel passes -1, which leaves clickedButton as it was, so the panel acts on the
    // same doodle as its button does.
    if (auto* b = diagnosisPanel_rectTrans->getComponent<tv::Button>())
      b->onClick.addListener([this] { Button_Click(-1); }, this);
  }
  if (percentageText) percentageText->text = "";
  const std::optional<std::string> table = e.resources().loadText(mentalConditions);
  if (!table) e.log().warn("LocalDoodles_Canvas: word table \"" + mentalConditions + "\" is missing");
  mentalConditions_array = tv::format::split(table.value_or(""), '\n');
}

bool LocalDoodles_Canvas::isBlank(const tv::Button* b) const {
  for (const auto& x : blankButtons)
    if (x.get() == b) return true;
  return false;
}

void LocalDoodles_Canvas::setClickable(int i, bool on) {
  if (tv::Button* b = buttonComps[static_cast<size_t>(i)].get()) b->interactable = on;
}

tv::Routine LocalDoodles_Canvas::Set_LocalImages_To_ImgComp() {
  tv::Engine& e = engine();
  const std::string folder = e.resources().persistentDataDir() + "/doodles";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The member index lets a restarted loader go on where it was stopped. It moves on only when the
  // wait at the end of the body returns, so a loader stopped there reads the same doodle once
  // more; the steps have to bear that repetition.
  for (; nextToLoad_ < imgCount; ++nextToLoad_) {
    const int i = nextToLoad_;
    const std::string path = DoodlePath(i);
    tv::Button* button = buttonComps[static_cast<size_t>(i)].get();
    if (!std::filesystem::exists(path, ec)) {
      setClickable(i, false);
      blankButtons.emplace_back(button);
      e.log().info("error: " + path);
      // The empty file is a placeholder: on the next visit it exists, DecodeDoodle returns null
      // without a reason, and the slot is left blank without a warning.
      tv::Resources::writeFile(path, "");
      loaded_[static_cast<size_t>(i)] = true;
      continue;
    }
    const std::string bytes = tv::Resources::readFile(path).value_or("");
    std::string why;
    std::shared_ptr<tv::Texture> img = DecodeDoodle(bytes, why);
    if (!why.empty()) e.log().warn("LocalDoodles_Canvas: doodle " + path + " is left blank: " + why);
    raw_texture[static_cast<size_t>(i)] = img;
    if (!img || Check_BlankPicture(*img)) {
      blankButtons.emplace_back(button);
      setClickable(i, false);
    } else {
      // The button shows the middle 144 rows.
      auto pic = std::make_shared<tv::Texture>(kSide, 144);
      // For 256 rows the offset is (256 - 144) / 2 = 56, so rows 56 to 199 are copied. The
      // uncropped picture stays in raw_texture, where the diagnosis reads row 1, which this crop
      // leaves out.
      const int off = (img->height() - 144) / 2;
      for (int y = 0; y < 144; ++y)
        for (int x = 0; x < kSide; ++x) pic->setPixel(x, y, img->getPixel(x, y + off));
      pic->apply();
      auto sprite = tv::Sprite::whole(pic);
      sprite->pivot = tv::Vec2(0.5f, 0.5f);
      if (tv::Image* im = button_imgs[static_cast<size_t>(i)].get()) {
        im->sprite = sprite;
        im->color = tv::Color(1, 1, 1, 1);
      }
      setClickable(i, true);
    }
    loaded_[static_cast<size_t>(i)] = true;
    co_await tv::wait::nextFrame();
  }
}

void LocalDoodles_Canvas::stopAll() {
  tv::Engine& e = engine();
  // Handles are emptied as well as stopped, so a second call finds nothing to stop.
  for (tv::RoutineHandle* h : {&loader_, &anim_, &diag_, &resize_}) {
    if (*h) e.stopRoutine(*h);
    *h = {};
  }
}

void LocalDoodles_Canvas::Button_Click(int index) {
  tv::Engine& e = engine();
  // start gives up when buttons are missing, yet those it found are already wired, so a tap can
  // arrive here with lists too short to index.
  if (buttonRects.size() < static_cast<size_t>(imgCount)) return;
  stopAll();
  if (index >= 0 && index < imgCount) clickedButton = buttonComps[static_cast<size_t>(index)];
  e.log().info(index >= 0 ? buttonComps[static_cast<size_t>(index)]->gameObject()->name : "DiagnosisPanel");
  if (!clickedButton) return;
  tv::RectTransform* rt = clickedButton->getComponent<tv::RectTransform>();
  clickedButton->transform()->setAsLastSibling();
  if (diagnosisPanel_rectTrans) diagnosisPanel_rectTrans->transform()->setAsLastSibling();
  int b = 0;
  for (int i = 0; i < imgCount; ++i)
    if (buttonComps[static_cast<size_t>(i)] == clickedButton) b = i;
  // The exact comparison works because a finished resize assigns its end size outright. Full size
  // therefore means shrink, and anything else means enlarge.
  if (rt->sizeDelta == maxSize) {
    resize_ = startRoutine(
        GraduallyChangeButtonSize(b, maxSize, buttonSize_orig, rt->anchoredPosition(), clickedButtonPosition, true));
  } else {
    // The place in the grid is remembered before the button moves, as the later shrink takes it as
    // its goal.
    clickedButtonPosition = rt->anchoredPosition();
    resize_ = startRoutine(
        GraduallyChangeButtonSize(b, buttonSize_orig, maxSize, rt->anchoredPosition(), tv::Vec2(-240, 0), false));
  }
}

tv::Routine LocalDoodles_Canvas::GraduallyChangeButtonSize(int button, tv::Vec2 startSize, tv::Vec2 endSize,
                                                           tv::Vec2 startPos, tv::Vec2 endPos, bool shrinking) {
  tv::RectTransform* rt = buttonRects[static_cast<size_t>(button)].get();
  tv::Button* self = buttonComps[static_cast<size_t>(button)].get();
  if (quitButton) quitButton->setActive(shrinking);
  // The enlarged button itself is left alone so that a second tap can shrink it, and blank ones
  // are passed over so that they never get switched on.
  auto othersClickable = [&](bool on) {
    for (int i = 0; i < imgCount; ++i) {
      tv::Button* b = buttonComps[static_cast<size_t>(i)].get();
      // A doodle the stopped loader has not read yet stays off until the loader gets to it.
      if (b != self && !isBlank(b) && (!on || Loaded(i))) setClickable(i, on);
    }
  };
  if (!shrinking) {
    diag_ = startRoutine(Start_Diagnosis(button));
    othersClickable(false);
  }
  tv::RectTransform* panel = diagnosisPanel_rectTrans.get();
  if (panel) panel->gameObject()->setActive(true);
  const tv::Vec3 from = shrinking ? disagnosisPanel_fullSize : tv::Vec3(0);
  const tv::Vec3 to = shrinking ? tv::Vec3(0) : disagnosisPanel_fullSize;
  // Ten additions of 0.1f come to slightly more than 1, so the last pass runs at about 0.9. The
  // assignments after the loop supply the exact end values, which Button_Click compares against.
  for (float t = 0; t <= 1; t += 0.1f) {
    if (panel) panel->transform()->setLocalScale(from + (to - from) * t);
    rt->sizeDelta = lerp(startSize, endSize, t);
    rt->setAnchoredPosition(lerp(startPos, endPos, t));
    co_await tv::wait::realSeconds(0.01f);
  }
  if (panel) panel->transform()->setLocalScale(to);
  rt->sizeDelta = endSize;
  rt->setAnchoredPosition(endPos);
  if (shrinking) {
    if (panel) panel->gameObject()->setActive(false);
    othersClickable(true);
    // The tap that began this resize stopped the loader, so any doodles still unread are taken up
    // again here.
    if (nextToLoad_ < imgCount) loader_ = startRoutine(Set_LocalImages_To_ImgComp());
  }
  resize_ = {};
}

std::string LocalDoodles_Canvas::Condition(size_t i) {
  if (i < mentalConditions_array.size()) return mentalConditions_array[i];
  engine().log().warn("LocalDoodles_Canvas: the word table has no entry " + std::to_string(i) + "; left blank");
  return "";
}

tv::Routine LocalDoodles_Canvas::Start_Diagnosis(int doodle) {
  tv::Engine& e = engine();
  const std::string lang = PrefKeys::language.get(e.prefs());
  if (percentageText) percentageText->text = "";
  // The waiting line is retyped five times with 1, 2, 3, 1 and 2 dots, nine waits of 0.1 seconds
  // or about 0.9 seconds in all.
  for (int c = 0; c < 5; ++c) {
    std::string line = LocalizationManager::LocalizeWord_ByInt(lang, 52);
    if (diagnosisText) diagnosisText->text = line;
    for (int d = 0; d < c % 3 + 1; ++d) {
      line += ".";
      if (diagnosisText) diagnosisText->text = line;
      co_await tv::wait::realSeconds(0.1f);
    }
  }
  std::string analysis = "<b>" + LocalizationManager::LocalizeWord_ByInt(lang, 49) + "</b>\n\n";
  if (diagnosisText) diagnosisText->text = analysis;
  // Two line breaks match the heading and the empty line in the other text, so each percentage
  // lands beside its condition.
  if (percentageText) percentageText->text = "\n\n";
  co_await tv::wait::endOfFrame();
  const tv::Texture* img = raw_texture[static_cast<size_t>(doodle)].get();
  for (int i = 1; i <= 6; ++i) {
    const tv::Color p = img ? img->getPixel(i, 1) : tv::Color(0, 0, 0, 0);
    // Pixel i picks from its own block of ten entries by its red, and green gives the percentage:
    // at i = 3, red 0.5 and green 0.25 select entry 20 + 5 = 25 and show 25%. Without a picture
    // both are 0, giving entries 0, 10, 20 and so on at 0%.
    analysis += Condition(static_cast<size_t>((i - 1) * 10 + static_cast<int>(std::floor(10 * p.r)))) + ": \n";
    if (diagnosisText) diagnosisText->text = analysis;
    if (percentageText) percentageText->text += std::to_string(static_cast<int>(std::floor(100 * p.g))) + "%\n";
    co_await tv::wait::endOfFrame();
  }
  if (diagnosisText)
    diagnosisText->text = analysis + "\n<b><i>" + LocalizationManager::LocalizeWord_ByInt(lang, 51) + "</i></b>";
  diag_ = {};
}

tv::Routine LocalDoodles_Canvas::StartUp_Animation(bool opening) {
  tv::Engine& e = engine();
  // The overlay is requested before the gallery shrinks, and the gallery's own scene is unloaded
  // only at the very end.
  if (!opening && !e.scenes().sceneByBuildIndex(kOverlayScene))
    e.scenes().loadSceneAsync(kOverlayScene, tv::LoadMode::Additive);
  // Inactive children are included, since start switches the diagnosis panel off.
  auto rects = gameObject()->getComponentsInChildren<tv::RectTransform>(true);
  auto scaleAll = [&](float s) {
    for (tv::RectTransform* r : rects) r->transform()->setLocalScale(tv::Vec3(s));
  };
  float s = opening ? 0.0f : 1.0f;
  for (int step = 0; step < 10; ++step) {
    scaleAll(s);
    s += opening ? 0.1f : -0.1f;
    co_await tv::wait::realSeconds(0.03f);
  }
  // The ten steps stop one short of the goal, opening at about 0.9 and closing at about 0.1, so
  // the final scale is set here.
  scaleAll(opening ? 1.0f : 0.0f);
  anim_ = {};
  if (!opening) e.scenes().unloadSceneAsync(gameObject()->scene());
}

void LocalDoodles_Canvas::QuitScene() {
  // The flag is stored before the closing animation can load the overlay, so it is already there
  // when that scene starts.
  PrefKeys::comingFromDoodles.set(engine().prefs(), 1);
  stopAll();
  anim_ = startRoutine(StartUp_Animation(false));
}
