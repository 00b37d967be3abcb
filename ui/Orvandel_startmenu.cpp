/*
 * Runs the splash as separate routines: Spin turns the wheel, Dots cycles the dots and Timer waits
 * for the time limit. Closing goes through SplashClose_Action, which starts FadeOut once. The fade
 * stops Dots at its beginning and Spin at its end, and only then sets splashIsClosed and hides the
 * splash object.
 */
#include "ui/Orvandel_startmenu.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(Orvandel_startmenu) {
  r.field("splashHide", &Orvandel_startmenu::splashHide);
  r.field("splashBG", &Orvandel_startmenu::splashBG);
  r.field("splashWheel", &Orvandel_startmenu::splashWheel);
  r.field("loadingWheel", &Orvandel_startmenu::loadingWheel);
  r.field("splashName", &Orvandel_startmenu::splashName);
  r.field("dots", &Orvandel_startmenu::dots);
  r.field("spinSpeed", &Orvandel_startmenu::spinSpeed);
  r.field("splashbutton", &Orvandel_startmenu::splashbutton);
}

void Orvandel_startmenu::start() {
  tv::Engine& e = engine();
  spin_ = startRoutine(Spin());
  dotsRoutine_ = startRoutine(Dots());
  if (splashbutton) splashbutton->onClick.addListener([this] { onSplashClick(); }, this);
  splashAction = [this] { SplashClose_Action(); };
  // The marker object survives scene loads, so a later start finds it and begins the fade at once.
  // Timer still runs then, but can't start a second fade.
  if (!e.findWithTag(kLoadedCheck)) {
    tv::GameObject* check = e.createObject(kLoadedCheck);
    check->tag = kLoadedCheck;
    e.dontDestroyOnLoad(check);
  } else {
    e.log().info("game has been loaded already");
    SplashClose_Action();
  }
  startRoutine(Timer());
}

tv::Routine Orvandel_startmenu::Spin() {
  for (;;) {
    co_await tv::wait::endOfFrame();
    angle += engine().time().deltaTime() * spinSpeed;
    if (loadingWheel) loadingWheel->transform()->setEulerAngles({0, 0, angle});
  }
}

void Orvandel_startmenu::showDots(int lit) {
  for (size_t i = 0; i < dots.size(); ++i)
    if (dots[i]) dots[i]->color = static_cast<int>(i) < lit ? tv::Color(1, 1, 1, 1) : tv::Color(1, 1, 1, 0);
}

tv::Routine Orvandel_startmenu::Dots() {
  // One, three, then five dots are lit for 0.3 s each, so the cycle lasts 0.9 s.
  static const int pattern[] = {1, 3, 5};
  int phase = 0;
  for (;;) {
    showDots(pattern[phase]);
    co_await tv::wait::realSeconds(kDotSeconds);
    phase = (phase + 1) % 3;
  }
}

tv::Routine Orvandel_startmenu::Timer() {
  co_await tv::wait::realSeconds(kSplashSeconds);
  if (!splashIsClosed) SplashClose_Action();
}

void Orvandel_startmenu::SplashClose_Action() {
  engine().log().info("splash closed");
  // The timer and a repeated start can both ask; one fade is enough.
  if (closing_) return;
  closing_ = true;
  startRoutine(FadeOut());
}

tv::Routine Orvandel_startmenu::FadeOut() {
  showDots(0);
  // Left running, Dots would light the dots again in the middle of the fade.
  stopRoutine(dotsRoutine_);
  float t = 1;
  // The caption's colour is read once, before the fade changes it: an alpha of 0.8 gives 0.4
  // halfway.
  const tv::Color name = splashName ? splashName->color : tv::Color();
  auto draw = [this, name](float a) {
    if (splashBG) splashBG->color = tv::Color(0, 0, 0, a);
    if (splashWheel) splashWheel->color = tv::Color(1, 1, 1, a);
    if (splashName) splashName->color = tv::Color(name.r, name.g, name.b, name.a * a);
  };
  draw(t);
  co_await tv::wait::endOfFrame();
  for (;;) {
    // Two units a second makes the fade last half a second, about 30 frames at 60 fps.
    t -= 2 * engine().time().deltaTime();
    if (t < 0) break;
    draw(t);
    co_await tv::wait::endOfFrame();
  }
  // The loop leaves before drawing a negative value, so the fully clear state is drawn here.
  draw(0);
  stopRoutine(spin_);
  splashIsClosed = true;
  if (splashHide) splashHide->setActive(false);
  engine().log().info("splash gone");
}
