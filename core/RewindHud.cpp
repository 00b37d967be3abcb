/*
 * Draws the rewind controls while keeping all state on the Input_script it was built with. Find
 * sorts the tagged buttons by name and SetUpRewindDisplay builds the path line and hooks the
 * sliders; DrawMeter and DrawGhosts then work from those references each frame. Missing objects
 * are skipped one by one, so a scene with only part of the HUD still draws the rest. Find has to
 * run before the meter and icons have images to draw on.
 */
#include "core/RewindHud.h"

#include <algorithm>
#include <cmath>

#include "core/CameraControl.h"
#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "ui/Gameplay_UI_script.h"

// An index outside the children gives null, so callers can ask for a fixed child without checking
// the prefab's shape.
tv::Image* imageOfChild(tv::GameObject* go, int i) {
  if (!go || i < 0 || i >= go->transform().childCount()) return nullptr;
  return go->transform().child(i)->gameObject()->getComponent<tv::Image>();
}

void RewindHud::Find() {
  in_.gameplayButtons.clear();
  // Emptied first, so a second Find does not list the same buttons twice.
  in_.gameplay_UI_script_group.clear();
  in_.gameplayButtons_rect_group.clear();
  for (tv::GameObject* b : in_.engine().findAllWithTag("Button")) {
    // Both lists get one entry per tagged button, null where the component is absent, so index i
    // means the same button in each.
    in_.gameplay_UI_script_group.emplace_back(b->getComponent<Gameplay_UI_script>());
    in_.gameplayButtons_rect_group.emplace_back(b->getComponent<tv::RectTransform>());
    const std::string& n = b->name;
    // The first matching name decides, and a later button with the same match replaces the earlier
    // one.
    if (tv::format::contains(n, "HushtimeButton")) {
      in_.Hushtime_obj = b;
      in_.HushtimeButton_comp = b->getComponent<tv::Button>();
      in_.HushtimeButton_img_comp = b->getComponent<tv::Image>();
    } else if (tv::format::contains(n, "RewindButton")) {
      in_.Rewind_obj = b;
      in_.RewindButton_Comp = b->getComponent<tv::Button>();
      // The child order matters: child 1 is the fill that DrawMeter drives, child 0 the background
      // behind it.
      in_.RewindButton_img_comp = imageOfChild(b, 1);
      in_.rewindButton_backgroundImg_comp = imageOfChild(b, 0);
      // Refilled with the fill's rect and then the background's, for the pulse in DrawMeter.
      in_.rewindButton_img_rects.clear();
      for (tv::Image* img : {in_.RewindButton_img_comp.get(), in_.rewindButton_backgroundImg_comp.get()})
        in_.rewindButton_img_rects.emplace_back(img ? img->rectTransform() : nullptr);
    } else if (tv::format::contains(n, "DecoyButton")) {
      in_.Decoy_obj = b;
      in_.DummyButton_Comp = b->getComponent<tv::Button>();
    }
  }
}

void RewindHud::SetUpRewindDisplay() {
  tv::Engine& e = in_.engine();
  // The dotted line of the avatar's recorded path, shown while a rewind runs.
  tv::GameObject* lineObj = e.createObject("pastLocLR_obj", in_.gameObject()->scene());
  in_.pastLocLR = lineObj->addComponent<tv::LineRenderer>();
  in_.pastLocLR->setPositionCount(in_.numberOfGhostTrailDots);
  in_.pastLocLR->setWidth(0.1f, 0.1f);
  in_.pastLocLR->castShadows = false;
  in_.pastLocLR->receiveShadows = false;
  in_.pastLocLR->useWorldSpace = true;
  // Kept on in_ as well as on the line, because DrawGhosts feeds this material its time each
  // frame.
  in_.dottedLineMaterial = tv::Material::load(e.resources(), "materials/Custom_DottedLine3");
  in_.pastLocLR->materials = {in_.dottedLineMaterial};
  // Stays off until DrawGhosts has a path to show.
  in_.pastLocLR->setEnabled(false);

  if (tv::GameObject* s1 = e.findWithTag("RecallSlider")) in_.recallSlider = s1->getComponent<tv::Slider>();
  if (tv::GameObject* s2 = e.findWithTag("RecallSlider2")) in_.recallSlider2 = s2->getComponent<tv::Slider>();
  // The slider last moved decides what the camera does: this one passes true to
  // Change_FollowPlayer, recallSlider2 passes false. Both listeners hold this HUD's address, so it
  // must stay in place as long as they can fire.
  if (in_.recallSlider)
    in_.recallSlider->onValueChanged.addListener(
        [this](float) {
          if (in_.camControl) in_.camControl->Change_FollowPlayer(true);
        },
        &in_);
  if (in_.recallSlider2)
    in_.recallSlider2->onValueChanged.addListener(
        [this](float) {
          if (in_.camControl) in_.camControl->Change_FollowPlayer(false);
        },
        &in_);
  in_.recallSetting_global_bool = true;
  in_.ChangeRecallSetting();
  ShowSliders(false);
}

void RewindHud::ShowSliders(bool on) {
  for (tv::Slider* s : {in_.recallSlider.get(), in_.recallSlider2.get()})
    if (s) s->gameObject()->setActive(on);
}

// A null sprite leaves the current icons. Fill and background take the same picture, so the fill
// covers its own shape as it grows.
void RewindHud::SetRewindIcons(const std::shared_ptr<tv::Sprite>& sprite) {
  if (!sprite) return;
  for (tv::Image* img : {in_.RewindButton_img_comp.get(), in_.rewindButton_backgroundImg_comp.get()})
    if (img) img->sprite = sprite;
}

void RewindHud::DrawMeter() {
  tv::Engine& e = in_.engine();
  const tv::Time& t = e.time();
  // Real time, so scrubbing and the shrinking pulse go on while game time is stopped.
  const float realDt = t.unscaledDeltaTime();
  if (!in_.recalling) {
    if (tv::Image* fill = in_.RewindButton_img_comp.get()) {
      fill->fillAmount = in_.recallMeter;
      // At or below the threshold the charging colour is set at once; above it the colour eases
      // toward ready. With a game step of 1/60 s the factor is 0.25, a quarter of the remaining
      // way per frame.
      if (in_.recallMeter <= in_.recallMeterThreshold)
        fill->color = in_.recallColor_charging;
      else
        fill->color = tv::math::lerp(fill->color, in_.recallColor_ready, t.deltaTime() * 15);
    }
  } else {
    // While rewinding the button shows full and white, whatever the meter holds.
    if (tv::Image* fill = in_.RewindButton_img_comp.get()) {
      fill->color = tv::Color::white();
      fill->fillAmount = 1;
    }
    // A pad scrubs both sliders, and can press the button to end the rewind.
    if (tv::Input* pad = e.service<tv::Input>()) {
      const float h = pad->getAxisRaw("Horizontal"), h2 = pad->getAxisRaw("Horiz_2");
      // A full push moves the slider by 0.5 a second, so 0 to 1 takes two real seconds. A centred
      // stick writes nothing, which leaves a value set by dragging alone.
      if (h != 0) in_.SetAvatarSliderValue(in_.AvatarSliderValue() + h * realDt * 0.5f);
      if (h2 != 0) in_.SetWorldSliderValue(in_.WorldSliderValue() + h2 * realDt * 0.5f);
    }
    // Selection is put back on the rewind button whenever it has gone elsewhere, so the pad's
    // press lands there; the comparison avoids selecting it again every frame.
    if (tv::UiService* ui = tv::UiService::of(e))
      if (in_.Rewind_obj && ui->selectedGameObject() != in_.Rewind_obj.get())
        ui->setSelectedGameObject(in_.Rewind_obj.get());
  }

  // The "+ 1/2" pulse of a hack reward fades over 8 s of game time; the button pulses with it.
  in_.recallMeterNumColor_LerpVal += t.deltaTime() * 0.125f;
  if (tv::RectTransform* num = in_.recallMeterNum_rectTrans.get()) {
    // The number shrinks toward scale 1 and the button images follow from its new scale, one step
    // nearer to 1. From 2.0 with realDt 0.02 the number goes to 1.97 and the images to about 1.93.
    tv::Vec3 sc = tv::math::lerp(num->transform()->localScale(), tv::Vec3(1), realDt * 1.5f);
    num->transform()->setLocalScale(sc);
    for (tv::RectTransform* img : tv::alive(in_.rewindButton_img_rects))
      img->transform()->setLocalScale(tv::math::lerp(sc, tv::Vec3(1), 2 * realDt));
  }
  if (in_.recallMeterNum_text)
    in_.recallMeterNum_text->color =
        tv::math::lerp(tv::Color::white(), tv::Color(1, 1, 1, 0), in_.recallMeterNumColor_LerpVal);
}

void RewindHud::DrawGhosts() {
  tv::Engine& e = in_.engine();
  const int L = in_.playerPastPositions.length();
  // At least two entries are needed: the path below clamps to L - 2, which would be negative for a
  // shorter history.
  if (in_.showPastGhost && L > 1) {
    // Ghosts and line are drawn at a fixed height of 0.2, so recorded height changes do not show.
    auto at02 = [](tv::Vec3 p) { return tv::Vec3(p.x, 0.2f, p.z); };
    for (auto* g : {in_.rewind_ghost_obj.get(), in_.rewind_ghost_obj_2.get()})
      if (g) g->setActive(true);
    // The first ghost stands at the oldest recorded place, the second at the newest.
    if (in_.rewind_ghost_obj) in_.rewind_ghost_obj->transform().setPosition(at02(in_.playerPastPositions.oldest()));
    if (in_.rewind_ghost_obj_2) in_.rewind_ghost_obj_2->transform().setPosition(at02(in_.playerPastPositions.newest()));
    if (in_.pastLocLR) {
      in_.pastLocLR->setEnabled(true);
      in_.pastLocLR->setColors(tv::Color::white(), tv::Color::white());
      // Never below one, because the stride divides by n.
      const int n = std::max(in_.numberOfGhostTrailDots, 1);
      in_.pastLocLR->setPositionCount(n);
      // Point 0 is the newest step, the last point about 1/90 of the way from the oldest.
      const float stride = static_cast<float>(L) / static_cast<float>(n);
      // Walks from new to old. With L = 509 and n = 90 the stride is about 5.66: point 0 clamps
      // from 509 to entry 507, point 1 reads entry 503 and point 89 entry 5.
      for (int i = 0; i < n; ++i) {
        const float f =
            tv::math::clamp(static_cast<float>(L) - stride * static_cast<float>(i), 0, static_cast<float>(L - 2));
        in_.pastLocLR->setPosition(i, at02(in_.playerPastPositions[static_cast<int>(f)]));
      }
      // The remainder is taken in double before narrowing to float, so the shader's time keeps its
      // fine steps after hours of running.
      if (in_.dottedLineMaterial)
        in_.dottedLineMaterial->setFloat("_UnscaledTime",
                                         static_cast<float>(std::fmod(e.time().realtimeSinceStartup(), 400.0)));
    }
    return;
  }
  // Switches off only ghosts that are still on, since this path runs every frame without a rewind.
  for (auto* g : {in_.rewind_ghost_obj.get(), in_.rewind_ghost_obj_2.get()})
    if (g && g->activeSelf()) g->setActive(false);
  if (in_.pastLocLR) {
    // The colours are cleared too; the branch above sets them back to white when the line returns.
    in_.pastLocLR->setColors(tv::Color::clear(), tv::Color::clear());
    in_.pastLocLR->setEnabled(false);
  }
}
