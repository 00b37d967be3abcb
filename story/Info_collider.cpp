/*
 * Shows a text label the first time the player enters its trigger box. onTriggerEnter does the
 * work in one pass: it makes the canvas copy, picks font and placement, starts the typing and
 * switches off the colliders and objects that are no longer wanted. The typing runs either here in
 * ShowText or on the camera rig, as InstantiateCanvas decides. Fade_Destroy is a separate routine
 * that uses the same canvas references and textShowed to remove the label.
 */
#include "story/Info_collider.h"

#include <algorithm>

#include "core/AudioScript.h"
#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/text/TextServices.h"
#include "engine/ui/Graphic.h"
#include "story/WorldLabel.h"

TOVIKA_COMPONENT(Info_collider) {
  r.field("col_text", &Info_collider::col_text);
  r.field("textSize", &Info_collider::textSize);
  r.field("angle", &Info_collider::angle);
  r.field("TextOffsetPos", &Info_collider::TextOffsetPos);
  r.field("InstantiateCanvas", &Info_collider::InstantiateCanvas);
  r.field("levelEndText", &Info_collider::levelEndText);
  r.field("boxColliders", &Info_collider::boxColliders);
  r.field("disableObjs", &Info_collider::disableObjs);
  r.field("roboto", &Info_collider::roboto);
  r.field("arial", &Info_collider::arial);
}

void Info_collider::start() {
  tv::Engine& e = engine();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) cam_control = cam->getComponent<CameraControl>();
  tv::GameObject* p = e.findWithTag("Player");
  player = p;
  player_script = p ? p->getComponent<CubeMover>() : nullptr;
  textShowed = false;
  if (tv::BoxCollider* box = getComponent<tv::BoxCollider>()) {
    // Forced on whatever the scene says, because the label fires from onTriggerEnter and needs an
    // enabled trigger to receive it.
    box->setIsTrigger(true);
    box->setEnabled(true);
  }
}

void Info_collider::onTriggerEnter(tv::Collider& other) {
  if (fired_ || !other.gameObject()->compareTag("Player")) return;
  // Latched before anything is created and not cleared afterwards, so one collider makes at most
  // one canvas copy.
  fired_ = true;
  tv::Engine& e = engine();
  tv::GameObject* canvas = e.instantiate("overviewCanvas");
  overviewCanvas = canvas;
  if (canvas && canvas->transform().childCount() > 0)
    overviewCanvas_text = canvas->transform().child(0)->gameObject()->getComponent<tv::Text>();
  // A lowercased substring test, so both "en" and "English" select roboto.
  const bool english = tv::format::contains(tv::text::toLower(PrefKeys::language.get(e.prefs())), "en");
  float shift = -4;
  if (tv::Text* t = overviewCanvas_text.get()) {
    t->font = english ? roboto : arial;
    if (levelEndText) t->alignment = tv::TextAnchor::MiddleLeft;
  }
  // The label is moved along x from the collider: at x = 100 it stands at 96, or at 112 for a
  // level-end text, which is also left-aligned.
  if (levelEndText) shift = 12;
  const tv::Vec3 here = transform()->position();
  const tv::Vec3 p = here + tv::Vec3(shift, 0, 0);
  if (tv::GameObject* a = e.findWithTag("AudioFolder")) audioScript = a->getComponent<AudioScript>();
  if (!audioScript) e.log().warn("Info_collider " + gameObject()->name + ": no AudioFolder; the label types silently");
  if (!canvas)
    e.log().warn("Info_collider " + gameObject()->name + ": no overviewCanvas template; the label shows nothing");
  else if (!overviewCanvas_text)
    e.log().warn("Info_collider " + gameObject()->name + ": the overviewCanvas template has no text at child 0");
  if (InstantiateCanvas) {
    startRoutine(ShowText(col_text, textSize, p, angle, TextOffsetPos));
  } else if (CameraControl* rig = cam_control.get()) {
    // The rig is given the collider's own position, without the x shift used above.
    startRoutine(rig->ShowText(col_text, here, textSize, angle, TextOffsetPos));
  } else {
    e.log().warn("Info_collider " + gameObject()->name + ": no camera rig to type the label");
  }
  // Disables the zone itself, then the boxes listed with it, so zones grouped in boxColliders go
  // out together.
  if (tv::BoxCollider* box = getComponent<tv::BoxCollider>()) box->setEnabled(false);
  for (tv::BoxCollider* b : tv::alive(boxColliders)) b->setEnabled(false);
  for (tv::GameObject* go : tv::alive(disableObjs))
    if (go != gameObject()) go->setActive(false);
}

tv::Routine Info_collider::ShowText(std::string text_col, int fontSize, tv::Vec3 colPos, tv::Vec3 angle_,
                                    tv::Vec3 offset) {
  tv::Engine& e = engine();
  tv::Text* text = overviewCanvas_text.get();
  // Marks the text as shown even though nothing was typed, so whatever waits on textShowed is not
  // held up.
  if (!overviewCanvas || !text) {  // said when the zone fired
    textShowed = true;
    co_return;
  }
  tv::Transform& ct = overviewCanvas->transform();
  // The height comes from offset.y plus about 0.1, not from the collider; x and z come from the
  // shifted position.
  ct.setPosition(tv::Vec3(colPos.x, offset.y + 0.09999996f, colPos.z));
  ct.setEulerAngles(angle_);
  overviewCanvas_text_alpha = 5;
  // The raw pointer is used only before the first wait. The typing gets the Ref instead, since the
  // text could be destroyed while it runs.
  text->fontSize = fontSize;
  tv::Routine typing = worldlabel::Type(
      e, overviewCanvas_text, std::move(text_col),
      [this] {
        // Checked on every call, because a level without an AudioFolder leaves it empty and the
        // label then types in silence.
        if (audioScript) audioScript->PlayTyping();
      },
      [this] { textShowed = true; });
  co_await std::move(typing);
}

tv::Routine Info_collider::Fade_Destroy() {
  tv::Engine& e = engine();
  // The fade gets the alpha that ShowText stored and a condition that reads textShowed live. Its
  // last callback removes the canvas copy first and then this object, which owns the state the
  // callback uses.
  tv::Routine fade = worldlabel::Fade(
      e, overviewCanvas_text, overviewCanvas_text_alpha, [this] { return textShowed; },
      [this, &e] {
        if (overviewCanvas) e.destroy(overviewCanvas.get());
        e.destroy(gameObject());
      });
  co_await std::move(fade);
}
