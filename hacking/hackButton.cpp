/*
 * Turns touches and auto-hack into one held flag, `pressed`, and sets the look of the hack icon.
 * awake() finds the child images and start() switches auto-hack on; update() then settles the flag
 * in a fixed order: touches, auto-hack, and last the test for stopped time or a dead avatar.
 * ShowIcon() and HideIcon() are not called by update(), so the icon changes only when a caller
 * asks, and both leave it alone while time is stopped.
 */
#include "hacking/hackButton.h"

#include "core/CubeMover.h"
#include "core/RewindHud.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(hackButton) {
  // Sprites by resource path.
  auto sprite = [](std::shared_ptr<tv::Sprite> hackButton::*member) {
    return [member](hackButton& b, const tv::Json& j, tv::BindContext& ctx) {
      if (!j.is_string() || !ctx.engine) return false;
      b.*member = tv::Sprite::load(ctx.engine->resources(), j.get<std::string>());
      // A path that loads nothing is reported but still counts as handled, and the member is left
      // null. Only a value that isn't a string, or a missing engine, returns false.
      if (!(b.*member)) ctx.report("no sprite \"" + j.get<std::string>() + "\"");
      return true;
    };
  };
  r.custom("mobileHack", sprite(&hackButton::mobileHack));
  r.custom("desktopHack", sprite(&hackButton::desktopHack));
  r.custom("hackOpen", sprite(&hackButton::hackOpen));
  r.field("altColor", &hackButton::altColor);
  r.field("hackAura", &hackButton::hackAura);
  r.field("hackAuraEngage_sound", &hackButton::hackAuraEngage_sound);
}

void hackButton::awake() {
  image_comp = imageOfChild(gameObject(), 0);
  buttonImgComp = imageOfChild(gameObject(), 1);
  rect = getComponent<tv::RectTransform>();
  if (tv::Image* icon = image_comp.get()) {
    tv::Color c = icon->color;
    // The icon starts fully transparent and stays so until ShowIcon() or HideIcon() gives it a
    // colour.
    c.a = 0;
    icon->color = c;
    tv::Application* app = engine().service<tv::Application>();
    if (app && app->isMobile() && mobileHack) icon->sprite = mobileHack;
  }
}

void hackButton::start() {
  autoHack = true;
  if (tv::GameObject* p = engine().findWithTag("Player")) player_script = p->getComponent<CubeMover>();
  parent_uiScript = gameObject()->getComponentInParent<UI_script>();
}

void hackButton::update() {
  tv::Engine& e = engine();
  // The engage sound once each time the input comes on: with auto-hack, whenever play resumes.
  if (pressed && !hackAuraEngagePlayed) {
    if (tv::AudioSource* s = hackAuraEngage_sound.get()) {
      s->setTime(0);
      s->play();
    }
    hackAuraEngagePlayed = true;
  }
  // Re-arms the engage sound. Both tests run before this frame's touches are read, so the sound
  // follows the press by one update.
  if (!pressed) hackAuraEngagePlayed = false;
  if (tv::AudioSource* aura = hackAura.get()) aura->volume = 0;

  if (tv::Input* in = e.service<tv::Input>()) {
    tv::RectTransform* rt = rect.get();
    // Touches are taken in list order, so the last one that matches decides. A finger that slides
    // off the button without lifting matches neither branch and keeps the flag as it was.
    for (const tv::Touch& t : in->touches()) {
      if (t.phase == tv::TouchPhase::Ended || t.phase == tv::TouchPhase::Canceled)
        pressed = false;
      else if (rt && rt->containsScreenPoint(t.position))
        pressed = true;
    }
  }
  if (autoHack) pressed = true;
  CubeMover* avatar = player_script.get();
  // Must stay after the auto-hack line, which would otherwise hold the input on through a pause or
  // after death.
  if (e.time().timeScale() <= 0 || !avatar || !avatar->alive) pressed = false;

  const bool paused = parent_uiScript && parent_uiScript->paused;
  if (tv::Image* face = buttonImgComp.get()) face->setEnabled(!autoHack && !paused);
}

void hackButton::ShowIcon() {
  tv::Engine& e = engine();
  if (e.time().timeScale() <= 0) return;
  iconTimer += e.time().deltaTime();
  tv::Image* icon = image_comp.get();
  // With a rate of 0.4 the icon shows hackOpen in white up to 0.4 s, then mobileHack in the faint
  // colour until the timer passes 0.8 s and restarts.
  if (iconTimer <= timerChangeRate) {
    if (icon) {
      icon->sprite = hackOpen;
      icon->color = tv::Color::white();
    }
  } else {
    if (icon) {
      icon->sprite = mobileHack;
      icon->color = altColor;
    }
    if (iconTimer > 2 * timerChangeRate) iconTimer = 0;
  }
}

void hackButton::HideIcon() {
  if (engine().time().timeScale() <= 0) return;
  if (tv::Image* icon = image_comp.get()) {
    icon->color = altColor;
    icon->sprite = hackOpen;
  }
}
