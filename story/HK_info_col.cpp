/*
 * Shows a one-time text label when the player's z comes close to this object's. update watches the
 * distance and TriggerEventPlayerCLose prepares a canvas copy, then ShowText places and types it
 * and hands over to Fade_Destroy, which removes both the copy and this object. The stages share
 * the canvas references, the starting alpha and textShowed.
 */
#include "story/HK_info_col.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "story/WorldLabel.h"

TOVIKA_COMPONENT(HK_info_col) {
  r.field("col_text", &HK_info_col::col_text);
  r.field("textSize", &HK_info_col::textSize);
  r.field("angle", &HK_info_col::angle);
  r.field("TextOffsetPos", &HK_info_col::TextOffsetPos);
  r.field("InstantiateCanvas", &HK_info_col::InstantiateCanvas);
  r.field("disableObjs", &HK_info_col::disableObjs);
}

void HK_info_col::start() {
  player = engine().findWithTag("Player");
  if (!player) engine().log().warn("HK_info_col " + gameObject()->name + ": no Player; the label never fires");
}

void HK_info_col::update() {
  if (triggered || !player) return;
  // Along the street only: however far to the side she walks, the label fires as she passes.
  if (std::abs(transform()->position().z - player->transform().position().z) < 5) TriggerEventPlayerCLose();
}

void HK_info_col::TriggerEventPlayerCLose() {
  if (triggered) return;
  // Set before any other work, so neither update nor a direct call can make a second canvas.
  triggered = true;
  tv::Engine& e = engine();
  tv::GameObject* canvas = e.instantiate("overviewCanvas");
  overviewCanvas = canvas;
  // The text is expected on the template's first child. If it is not there, the references stay
  // empty and the code below only warns.
  if (canvas && canvas->transform().childCount() > 0) {
    tv::GameObject* child = canvas->transform().child(0)->gameObject();
    overviewCanvas_text = child->getComponent<tv::Text>();
    overviewCanvas_text_rect = child->getComponent<tv::RectTransform>();
  }
  if (!canvas)
    e.log().warn("HK_info_col " + gameObject()->name + ": no overviewCanvas template; the label shows nothing");
  else if (!overviewCanvas_text)
    e.log().warn("HK_info_col " + gameObject()->name + ": the overviewCanvas template has no text at child 0");
  if (tv::RectTransform* r = overviewCanvas_text_rect.get()) {
    r->sizeDelta = tv::Vec2(1000, 1000);
    r->transform()->setLocalScale(tv::Vec3(2.5f));
  }
  if (InstantiateCanvas) startRoutine(ShowText(col_text, textSize, transform()->position(), angle, TextOffsetPos));
  if (tv::Collider* c = getComponent<tv::Collider>()) c->setEnabled(false);
  // This object is spared even when it is listed, because it still has to run the typing and the
  // fade.
  for (tv::GameObject* go : tv::alive(disableObjs))
    if (go != gameObject()) go->setActive(false);
}

// The arguments are taken by value because the routine outlives the call that started it;
// references could dangle after the first wait.
tv::Routine HK_info_col::ShowText(std::string text, int fontSize, tv::Vec3 colPos, tv::Vec3 angle_, tv::Vec3 offset) {
  tv::Engine& e = engine();
  if (overviewCanvas) {
    tv::Transform& ct = overviewCanvas->transform();
    // Only the height comes from offset. With the trigger at (3, 1, 40) and an offset of (9, 2,
    // 9), the label stands at (3, 2, 40).
    ct.setPosition(tv::Vec3(colPos.x, offset.y, colPos.z));
    ct.setEulerAngles(angle_);
  }
  // Fade_Destroy passes this on as the fade's starting alpha, so it has to be set before that
  // routine starts.
  overviewCanvas_text_alpha = 5;
  if (overviewCanvas_text) overviewCanvas_text->fontSize = fontSize;
  tv::Routine typing = worldlabel::Type(e, overviewCanvas_text, std::move(text), {}, [this] { textShowed = true; });
  co_await std::move(typing);
  // Repeats what the callback does, so the fade's condition holds even if typing ended without
  // calling it.
  textShowed = true;
  startRoutine(Fade_Destroy());
}

tv::Routine HK_info_col::Fade_Destroy() {
  tv::Engine& e = engine();
  tv::Routine fade = worldlabel::Fade(
      e, overviewCanvas_text, overviewCanvas_text_alpha, [this] { return textShowed; },
      [this, &e] {
        e.log().info("destroying info text");
        // The canvas copy is an object of its own, so it is destroyed explicitly along with this
        // one.
        if (overviewCanvas) e.destroy(overviewCanvas.get());
        e.destroy(gameObject());
      });
  co_await std::move(fade);
}
