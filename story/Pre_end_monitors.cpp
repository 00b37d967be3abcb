/*
 * Picks a random numbered PNG from the player's doodles folder and puts it on the first child's
 * mesh, again each time a random delay runs out. Every load passes through ShowDoodle, which
 * either swaps in the new texture or calls Dark. One material carries both states, so awake builds
 * it before the first load.
 */
#include "story/Pre_end_monitors.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"

TOVIKA_COMPONENT(Pre_end_monitors) {}

void Pre_end_monitors::awake() {
  if (transform()->childCount() > 0) monitor_mr = transform()->child(0)->gameObject()->getComponent<tv::MeshRenderer>();
  // A cartoon-lit screen: the doodle takes the room's light in flat bands, like the ending's walls.
  newMat = std::make_shared<tv::Material>(kScreenShader);
  if (monitor_mr) monitor_mr->setSharedMaterial(newMat);
  LoadLocalImage();
}

void Pre_end_monitors::update() {
  timer += engine().time().deltaTime();
  if (timer > interval) {
    interval = engine().random().range(3.0f, 6.0f);
    timer = 0;
    LoadLocalImage();
  }
}

// True means that no pixel is opaque pure black (0, 0, 0, 255), whatever else is drawn: an all-red
// picture counts as blank, and so does an empty buffer.
bool Pre_end_monitors::Check_BlankPicture(const tv::Texture& texture) {
  const auto& px = texture.pixels();
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0 && px[i + 3] == 255) return false;
  return true;
}

void Pre_end_monitors::Dark() {
  if (!newMat) return;
  newMat->color = tv::Color(0, 0, 0, 1);
  if (monitor_mr) monitor_mr->setSharedMaterial(newMat);
}

bool Pre_end_monitors::ShowDoodle(int n, bool checkBlank) {
  fileName = engine().resources().persistentDataDir() + "/doodles/" + std::to_string(n) + ".png";
  const auto bytes = tv::Resources::readFile(fileName);
  if (!bytes) {
    Dark();
    return false;
  }
  auto t = std::make_shared<tv::Texture>(kDoodleSize, kDoodleSize);
  if (bytes->empty() || !t->loadImage(*bytes) || t->empty()) {
    engine().log().info("doodle " + fileName + " is empty or no picture: the monitor stays dark");
    Dark();
    return false;
  }
  if (checkBlank && Check_BlankPicture(*t)) {
    Dark();
    return false;
  }
  tex = t;
  if (newMat) {
    // Replaces the black that Dark may have left in the shared material.
    newMat->color = tv::Color(0.5f, 0.5f, 0.5f, 0.5f);
    newMat->setTexture("_MainTex", tex);
  }
  if (monitor_mr) monitor_mr->setSharedMaterial(newMat);
  return true;
}

void Pre_end_monitors::LoadLocalImage() {
  // Doodle 19 only comes up when the draw hits its very top.
  ShowDoodle(static_cast<int>(engine().random().range(0.0f, 19.0f)), true);
}

// Reads the same local folder as LoadLocalImage, but draws from 0 to 10 and skips the blank test,
// so a doodle without black can show.
tv::Routine Pre_end_monitors::DownloadNewTexture() {
  ShowDoodle(static_cast<int>(engine().random().range(0.0f, 10.0f)), false);
  co_await tv::wait::nextFrame();
}
