// What the scene pass leaves out: boxes wholly behind nearer solid boxes or too small to cover a
// pixel's centre (the coarse depth picture), static renderers out of view (the kept list), and,
// drawn, that none of it, nor the merged batches of small meshes, changes a pixel.
#include <algorithm>
#include <functional>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Culling.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

namespace {

const tv::BoundingBox kUnit(tv::Vec3(0), tv::Vec3(1));

tv::Mat4 place(tv::Vec3 at, tv::Vec3 size = tv::Vec3(1), float yawDeg = 0) {
  return glm::translate(tv::Mat4(1), at) * glm::rotate(tv::Mat4(1), yawDeg * tv::kDeg2Rad, tv::Vec3(0, 1, 0)) *
         glm::scale(tv::Mat4(1), size);
}

// The engine's conventions: left-handed, looking along +z from the origin, GL clip space.
tv::Mat4 perspectiveView() {
  return glm::perspectiveLH_NO(60 * tv::kDeg2Rad, 16.0f / 9.0f, 0.3f, 500.0f) *
         glm::lookAtLH(tv::Vec3(0), tv::Vec3(0, 0, 1), tv::Vec3(0, 1, 0));
}

tv::BoxShape solidBox() { return tv::boxShapeOf(*tv::Mesh::createPrimitive(tv::PrimitiveType::Cube)); }

TEST(Occlusion, AWallHidesOnlyWhatLiesWhollyBehindIt) {
  tv::OcclusionBuffer occ;
  occ.begin(perspectiveView(), 480, 270);
  // 8 wide, 6 high, at 10 in front: seen from the eye it spans up to 0.42 across and 0.32 up per
  // unit of depth.
  occ.addOccluder(kUnit, place({0, 0, 10}, {8, 6, 1}), 0, solidBox());
  EXPECT_EQ(occ.occluders(), 1);
  struct Case {
    const char* what;
    tv::Mat4 box;
    bool seen;
  } cases[] = {
      {"straight behind", place({0, 0, 20}), false},
      {"far behind and large", place({0, 0, 200}, tv::Vec3(20)), false},
      {"behind, its top above the wall's edge", place({0, 6, 20}, {1, 2, 1}), true},
      {"behind, beside the wall", place({10, 0, 20}), true},
      {"in front of the wall", place({0, 0, 5}), true},
      {"through the wall", place({0, 0, 10}, {1, 1, 4}), true},
      {"turned, straight behind", place({0, 0, 30}, tv::Vec3(2), 40), false},
  };
  for (const Case& c : cases) EXPECT_EQ(occ.mayBeSeen(kUnit, c.box), c.seen) << c.what;
}

TEST(Occlusion, ASlantingWallHidesOnlyWhatIsBehindItsSurface) {
  tv::OcclusionBuffer occ;
  occ.begin(perspectiveView(), 480, 270);
  // A long wall running away from the eye, its near side the plane x = 2.9 from depth 10 to 50:
  // over one texel its surface recedes by several units.
  occ.addOccluder(kUnit, place({3, 0, 30}, {0.2f, 6, 40}), 0, solidBox());
  // Just in front of that surface: seen, though the surface is nearer elsewhere in the texel.
  EXPECT_TRUE(occ.mayBeSeen(kUnit, place({2.75f, 0, 29.5f}, {0.2f, 2, 0.2f})));
  // Just behind it: hidden.
  EXPECT_FALSE(occ.mayBeSeen(kUnit, place({3.3f, 0, 29.5f}, {0.2f, 2, 0.2f})));
}

TEST(Occlusion, ABoxIsSeenThroughAGapNarrowerThanATexel) {
  tv::OcclusionBuffer occ;
  occ.begin(perspectiveView(), 480, 270);
  // Two walls 0.02 apart at 10 (a tenth of a texel there), the gap on the line of sight through
  // the centre of pixel column 240: the thin box behind, on that line too, shows in the gap.
  const float sight = 0.5f / 240 * std::tan(30 * tv::kDeg2Rad) * 16.0f / 9.0f;  // x per unit of depth
  occ.addOccluder(kUnit, place({10 * sight - 2.01f, 0, 10}, {4, 6, 1}), 0, solidBox());
  occ.addOccluder(kUnit, place({10 * sight + 2.01f, 0, 10}, {4, 6, 1}), 0, solidBox());
  EXPECT_TRUE(occ.mayBeSeen(kUnit, place({20 * sight, 0, 20}, {0.02f, 1, 0.02f})));
  // Both hide what stands behind each of them alone.
  EXPECT_FALSE(occ.mayBeSeen(kUnit, place({-2, 0, 20})));
  EXPECT_FALSE(occ.mayBeSeen(kUnit, place({2, 0, 20})));
}

TEST(Occlusion, WhatReachesPastTheNearPlaneOrIsTurnedInsideOutHidesNothing) {
  tv::OcclusionBuffer occ;
  occ.begin(perspectiveView(), 480, 270);
  // Reaching in front of the near plane: the rasterizer cuts it, so it is not a solid there.
  occ.addOccluder(kUnit, place({0, 0, 0.5f}, {8, 6, 1}), 0, solidBox());
  EXPECT_EQ(occ.occluders(), 0);
  // A wall whose near sides the rasterizer would cull (the winding kept is the far sides').
  const tv::Mat4 wall = place({0, 0, 10}, {8, 6, 1});
  int nearWinding = 0;
  for (int kept : {1, -1}) {
    tv::OcclusionBuffer one;
    one.begin(perspectiveView(), 480, 270);
    one.addOccluder(kUnit, wall, kept, solidBox());
    if (one.occluders() == 1) nearWinding = kept;
  }
  ASSERT_NE(nearWinding, 0) << "one of the two windings keeps the near sides";
  occ.addOccluder(kUnit, wall, -nearWinding, solidBox());
  EXPECT_EQ(occ.occluders(), 0);
  // A mirrored wall turns its windings round.
  occ.addOccluder(kUnit, place({0, 0, 10}, {-8, 6, 1}), -nearWinding, solidBox());
  EXPECT_EQ(occ.occluders(), 1);
  // Something crossing the near plane may always be seen.
  EXPECT_TRUE(occ.mayBeSeen(kUnit, place({0, 0, 0.2f})));
  // An open box (a side missing) hides nothing.
  auto open = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
  std::vector<uint32_t> tris = open->triangles(0);
  tris.resize(tris.size() - 6);
  open->setTriangles(tris);
  tv::OcclusionBuffer none;
  none.begin(perspectiveView(), 480, 270);
  none.addOccluder(kUnit, wall, 0, tv::boxShapeOf(*open));
  EXPECT_EQ(none.occluders(), 0);
}

TEST(Occlusion, OrthographicViewsHideAlongTheViewDirection) {
  tv::OcclusionBuffer occ;
  occ.begin(glm::orthoLH_NO(-8.0f, 8.0f, -4.5f, 4.5f, 0.3f, 100.0f) *
                glm::lookAtLH(tv::Vec3(0), tv::Vec3(0, 0, 1), tv::Vec3(0, 1, 0)),
            480, 270);
  occ.addOccluder(kUnit, place({0, 0, 10}, {4, 4, 1}), 0, solidBox());
  EXPECT_FALSE(occ.mayBeSeen(kUnit, place({0, 0, 50}, tv::Vec3(3))));
  EXPECT_TRUE(occ.mayBeSeen(kUnit, place({1.5f, 0, 50}, tv::Vec3(2))));  // half beside
  EXPECT_TRUE(occ.mayBeSeen(kUnit, place({0, 0, 5})));
}

TEST(Occlusion, ABoxBetweenPixelCentresDrawsNothing) {
  tv::OcclusionBuffer occ;
  occ.begin(perspectiveView(), 480, 270);
  // Screen x and y in pixels of a point at depth 10 to the point itself.
  const float tanY = std::tan(30 * tv::kDeg2Rad), tanX = tanY * 16.0f / 9.0f;
  auto at = [&](float px, float py) { return tv::Vec3((px / 240 - 1) * 10 * tanX, (py / 135 - 1) * 10 * tanY, 10); };
  const tv::Vec3 speck(0.004f);  // a fifth of a pixel across
  // Its rectangle between the centres 99.5 and 100.5 (and rows 134.5 and 135.5): nothing drawn.
  EXPECT_FALSE(occ.mayBeSeen(kUnit, place(at(100, 135), speck)));
  // Over a centre in one direction only: still nothing.
  EXPECT_FALSE(occ.mayBeSeen(kUnit, place(at(100.5f, 135), speck)));
  EXPECT_TRUE(occ.mayBeSeen(kUnit, place(at(100.5f, 135.5f), speck)));
  EXPECT_TRUE(occ.mayBeSeen(kUnit, place(at(100, 135), tv::Vec3(0.1f))));
}

// A shadow caster is kept while its box, swept along the light as far as a shadow reaches,
// meets the view: behind the camera with the light shining past it into the view, it stays.
TEST(ShadowCasters, OnlyThoseWhoseShadowCanReachTheViewAreKept) {
  tv::Plane view[6];
  tv::frustumPlanes(perspectiveView(), view);
  const tv::Vec3 forward(0, 0, 40), back(0, 0, -40), down(0, -80, 0);
  const struct {
    tv::Vec3 at;
    tv::Vec3 sweep;
    bool kept;
  } cases[] = {
      {{0, 0, 10}, back, true},     // in view: kept whatever the light
      {{0, 0, -5}, forward, true},  // behind the camera, its shadow falling ahead
      {{0, 0, -5}, back, false},    // behind the camera, its shadow falling further behind
      {{0, 0, -5}, tv::Vec3(0), false},
      {{0, 60, 20}, down, true},  // high above the view, the light straight down
      {{0, 60, 20}, forward, false},
      {{0, 0, 700}, back * 8.0f, true},  // past the far plane, shining back into the view
      {{0, 0, 700}, back, false},        // ...but not far enough to reach it
  };
  for (const auto& c : cases) {
    const tv::BoundingBox b(c.at, tv::Vec3(1));
    EXPECT_EQ(tv::sweptVisible(view, b, c.sweep), c.kept) << c.at.y << "," << c.at.z << " " << c.sweep.z;
    if (glm::length(c.sweep) == 0) {
      EXPECT_EQ(tv::sweptVisible(view, b, c.sweep), tv::visible(view, b)) << "no sweep: the box alone";
    }
  }
}

TEST(BoxShapes, OnlyClosedBoxesOfTheirBoundsAreSolid) {
  auto cube = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
  const tv::BoxShape shape = tv::boxShapeOf(*cube);
  EXPECT_TRUE(shape.solid);
  // The same box wound the other way round is solid the other way round.
  std::vector<uint32_t> flipped = cube->triangles(0);
  for (size_t i = 0; i + 2 < flipped.size(); i += 3) std::swap(flipped[i + 1], flipped[i + 2]);
  tv::Mesh inverted = *cube;
  inverted.setTriangles(flipped);
  EXPECT_TRUE(tv::boxShapeOf(inverted).solid);
  EXPECT_NE(tv::boxShapeOf(inverted).outwardCounterClockwise, shape.outwardCounterClockwise);
  // One triangle turned: the windings disagree.
  std::vector<uint32_t> mixed = cube->triangles(0);
  std::swap(mixed[1], mixed[2]);
  tv::Mesh odd = *cube;
  odd.setTriangles(mixed);
  EXPECT_FALSE(tv::boxShapeOf(odd).solid);
  // A side doubled, a sphere, a flat plane: not solid boxes.
  std::vector<uint32_t> doubled = cube->triangles(0);
  doubled.insert(doubled.end(), doubled.begin(), doubled.begin() + 6);
  tv::Mesh twice = *cube;
  twice.setTriangles(doubled);
  EXPECT_FALSE(tv::boxShapeOf(twice).solid);
  EXPECT_FALSE(tv::boxShapeOf(*tv::Mesh::createPrimitive(tv::PrimitiveType::Sphere)).solid);
  EXPECT_FALSE(tv::boxShapeOf(*tv::Mesh::createPrimitive(tv::PrimitiveType::Plane)).solid);
}

tv::GameObject* box(tv::Engine& e, const char* name, std::shared_ptr<tv::Mesh> mesh, std::shared_ptr<tv::Material> m,
                    tv::Vec3 at, tv::Vec3 size, bool isStatic) {
  tv::GameObject* go = e.createObject(name);
  go->addComponent<tv::MeshFilter>()->setMesh(std::move(mesh));
  go->addComponent<tv::MeshRenderer>()->setSharedMaterial(std::move(m));
  go->transform().setPosition(at);
  go->transform().setLocalScale(size);
  go->isStatic = isStatic;
  return go;
}

TEST(CullList, StaticRenderersOutOfViewAreLeftOutAndChangesAreCaughtUpWith) {
  auto w = rendertest::makeWorld(false);
  tv::Engine& e = *w.engine;
  auto cube = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
  auto mat = std::make_shared<tv::Material>();
  // In view: along +z; out of view: behind the eye.
  std::vector<tv::GameObject*> ahead, behind;
  for (int i = 0; i < 10; ++i) ahead.push_back(box(e, "Ahead", cube, mat, {0, 0, 5.0f + i}, tv::Vec3(1), true));
  for (int i = 0; i < 300; ++i) behind.push_back(box(e, "Behind", cube, mat, {0, 0, -5.0f - i}, tv::Vec3(1), true));
  tv::GameObject* moving = box(e, "Moving", cube, mat, {0, 0, -50}, tv::Vec3(1), false);
  w.frames(1);
  tv::Plane planes[6];
  tv::frustumPlanes(perspectiveView(), planes);
  tv::CullList list;
  std::vector<tv::Renderer*> out;
  auto collect = [&] {
    out.clear();
    list.collect(*w.render, planes, -1, out);
  };
  auto has = [&](tv::GameObject* go) {
    return std::find(out.begin(), out.end(), go->getComponent<tv::MeshRenderer>()) != out.end();
  };
  collect();
  EXPECT_EQ(list.staticCount(), 310u);
  EXPECT_EQ(out.size(), 11u) << "the ten ahead and the one that is not static";
  EXPECT_TRUE(has(moving));
  // A static one moved into view after all: seen again within a round of the list.
  behind[200]->transform().setPosition({0, 0, 20});
  int passes = 0;
  for (collect(); !has(behind[200]) && passes < 10; collect()) ++passes;
  EXPECT_TRUE(has(behind[200]));
  EXPECT_LE(passes, 310 / tv::CullList::kRecheckPerPass + 1);
  // Switched off: gone at once; no longer static and moved away: tested as it is.
  ahead[0]->setActive(false);
  ahead[1]->isStatic = false;
  collect();
  EXPECT_FALSE(has(ahead[0]));
  EXPECT_TRUE(has(ahead[1]));
  ahead[1]->transform().setPosition({0, 0, -40});
  collect();
  EXPECT_TRUE(has(ahead[1])) << "passed on for the caller's own test";
  EXPECT_EQ(list.staticCount(), 308u);
  // Moved to a layer the camera leaves out: the list stops handing it over within a round.
  ahead[2]->layer = 5;
  for (int i = 0; i <= 310 / tv::CullList::kRecheckPerPass + 1; ++i) {
    out.clear();
    list.collect(*w.render, planes, ~(1 << 5), out);
  }
  EXPECT_FALSE(has(ahead[2]));
  EXPECT_TRUE(has(ahead[3]));
  // Other renderers switched off and on (a line each frame) leave the static list as it is, and
  // are handed over exactly while they are on; a static one taken out is gone at once all the same.
  auto* moverR = moving->getComponent<tv::MeshRenderer>();
  for (int i = 0; i < 3; ++i) {
    moverR->setEnabled(false);
    collect();
    EXPECT_FALSE(has(moving));
    moverR->setEnabled(true);
    collect();
    EXPECT_TRUE(has(moving));
  }
  EXPECT_EQ(list.staticCount(), 308u);
  moverR->setEnabled(false);
  e.destroyImmediate(ahead[3]);
  collect();
  EXPECT_FALSE(has(moving));
  EXPECT_EQ(list.staticCount(), 307u);
  EXPECT_EQ(std::count(out.begin(), out.end(), nullptr), 0);
  EXPECT_TRUE(has(ahead[4]));
}

using rendertest::differingPixels;

// Draws the world with the renderer's shortcuts on and off; both pictures must be the same.
void sameWithAndWithout(rendertest::World& w, const char* name, int minHidden) {
  w.render->occlusionCulling = false;
  w.render->mergeInstances = false;
  w.frames(2);
  tv::Texture plain;
  ASSERT_TRUE(w.render->readPixels(plain));
  const int plainTriangles = w.render->stats().triangles;
  w.render->occlusionCulling = true;
  w.render->mergeInstances = true;
  w.frames(2);
  tv::Texture culled;
  ASSERT_TRUE(w.render->readPixels(culled));
  EXPECT_TRUE(culled.savePng(tv::test::outPath(std::string("culling_") + name + ".png")));
  EXPECT_GE(w.render->stats().hidden, minHidden);
  EXPECT_LT(w.render->stats().triangles, plainTriangles) << "the sides facing away are left out";
  EXPECT_EQ(differingPixels(plain, culled), 0) << name;
}

TEST(CullingDrawn, HiddenTinyAndMergedMeshesLeaveThePictureAsItWas) {
  auto w = rendertest::makeWorld(true, 480, 270);
  REQUIRE_GL(w);
  tv::Engine& e = *w.engine;
  tv::GameObject* cam = e.createObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().setPosition({0, 4, -12});
  cam->transform().setEulerAngles({15, 10, 0});
  auto* c = cam->addComponent<tv::Camera>();
  c->clearFlags = tv::CameraClearFlags::SolidColor;
  tv::GameObject* sun = e.createObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  sun->addComponent<tv::Light>()->type = tv::LightType::Directional;
  auto cube = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
  auto grey = std::make_shared<tv::Material>();
  grey->color = tv::Color(0.7f, 0.7f, 0.75f);
  auto red = std::make_shared<tv::Material>();
  red->color = tv::Color(0.9f, 0.2f, 0.2f);
  // A cut-out wall with holes: what stands behind shows through them.
  auto holes = std::make_shared<tv::Texture>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) holes->setPixel(x, y, tv::Color(1, 1, 1, (x / 2 + y / 2) % 2 ? 1.0f : 0.0f));
  holes->apply();
  auto cutout = std::make_shared<tv::Material>();
  cutout->blend = tv::BlendMode::Cutout;
  cutout->mainTexture = holes;
  auto glass = std::make_shared<tv::Material>();
  glass->blend = tv::BlendMode::Transparent;
  glass->color = tv::Color(0.3f, 0.6f, 1.0f, 0.5f);
  // A solid wall and a cut-out one, a field of boxes behind, specks far off, glass behind the wall.
  box(e, "Wall", cube, grey, {-3, 2, 0}, {7, 5, 1}, true);
  tv::GameObject* holed = box(e, "Holes", cube, cutout, {4, 2, 0}, {5, 5, 1}, true);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      box(e, "Field", cube, j % 3 ? grey : red, {-9.0f + 1.6f * i, 0.5f + 0.3f * ((i * j) % 4), 6.0f + 1.7f * j},
          {0.8f, 1.0f + (i + j) % 3, 0.8f}, true);
  for (int i = 0; i < 60; ++i)
    box(e, "Speck", cube, red, {-30.0f + i, 8.0f + 0.1f * (i % 7), 120.0f + (i % 5)}, tv::Vec3(0.05f), true);
  for (int i = 0; i < 6; ++i) box(e, "Glass", cube, glass, {-4.0f + i * 0.5f, 1, 3}, {0.4f, 2, 0.4f}, true);
  // Right behind the solid wall (the plain lit shader): hidden by it, over the specks that cover
  // no pixel.
  for (int i = 0; i < 8; ++i) box(e, "Behind", cube, red, {-5.0f + i * 0.6f, 1.5f, 2}, tv::Vec3(0.4f), true);
  sameWithAndWithout(w, "field", 68);
  // The cut-out wall still shows what is behind its holes: drawn solid, the picture changes.
  tv::Texture holesShot, solidShot;
  ASSERT_TRUE(w.render->readPixels(holesShot));
  auto solid = std::make_shared<tv::Material>(*cutout);
  solid->blend = tv::BlendMode::Opaque;
  holed->getComponent<tv::MeshRenderer>()->setSharedMaterial(solid);
  w.frames(2);
  ASSERT_TRUE(w.render->readPixels(solidShot));
  EXPECT_GT(differingPixels(holesShot, solidShot), 500);
  holed->getComponent<tv::MeshRenderer>()->setSharedMaterial(cutout);
  // Cheap quality too (half the picture, the upscale).
  w.render->quality = tv::RenderQuality::Cheap;
  sameWithAndWithout(w, "field_cheap", 68);
}

// Each mesh lit by the lamps that reach its box (and a receiver-free variant where no shadow
// falls): lamps pooled on some floor tiles and not others, a spot, more lamps than a pass takes,
// round figures (coarse in the cheap quality), merged cubes, a glass pane and a shadowing sun.
TEST(CullingDrawn, LampsLightingOnlyWhatTheyReachLeaveThePictureAsItWas) {
  auto w = rendertest::makeWorld(true, 480, 270);
  REQUIRE_GL(w);
  tv::Engine& e = *w.engine;
  tv::GameObject* cam = e.createObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().setPosition({0, 14, -14});
  cam->transform().setEulerAngles({45, 0, 0});
  cam->addComponent<tv::Camera>()->clearFlags = tv::CameraClearFlags::SolidColor;
  tv::GameObject* sun = e.createObject("Sun");
  sun->transform().setEulerAngles({50, 30, 0});
  auto* sunLight = sun->addComponent<tv::Light>();
  sunLight->type = tv::LightType::Directional;
  sunLight->intensity = 0.4f;
  sunLight->shadows = tv::LightShadows::Hard;
  auto cube = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
  auto plane = tv::Mesh::createPrimitive(tv::PrimitiveType::Plane);
  auto sphere = tv::Mesh::createPrimitive(tv::PrimitiveType::Sphere);
  auto floorMat = std::make_shared<tv::Material>();
  floorMat->color = tv::Color(0.6f, 0.6f, 0.65f);
  floorMat->setFloat("_Glossiness", 0.6f);
  auto red = std::make_shared<tv::Material>();
  red->color = tv::Color(0.9f, 0.2f, 0.2f);
  auto glass = std::make_shared<tv::Material>();
  glass->blend = tv::BlendMode::Transparent;
  glass->color = tv::Color(0.3f, 0.6f, 1.0f, 0.5f);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 6; ++j)
      box(e, "Tile", plane, floorMat, {-14.0f + 4.0f * i, 0, -4.0f + 4.0f * j}, {0.4f, 1, 0.4f}, true);
  for (int i = 0; i < 10; ++i) box(e, "Crate", cube, red, {-12.0f + 2.7f * i, 0.5f, 2.0f + (i % 3)}, tv::Vec3(1), true);
  tv::GameObject* figure = box(e, "Figure", sphere, red, {3, 1, 0}, tv::Vec3(1.5f), false);
  figure->getComponent<tv::MeshRenderer>()->receiveShadows = false;
  box(e, "Pane", cube, glass, {-2, 1.5f, -1}, {3, 3, 0.2f}, true);
  std::vector<tv::Light*> lamps;
  auto lamp = [&](tv::Vec3 at, float range, tv::Color c, tv::LightType type) {
    tv::GameObject* go = e.createObject("Lamp");
    go->transform().setPosition(at);
    go->transform().setEulerAngles({90, 0, 0});
    auto* l = go->addComponent<tv::Light>();
    l->type = type;
    l->range = range;
    l->color = c;
    l->intensity = 2;
    lamps.push_back(l);
  };
  lamp({-9, 1.5f, 0}, 4, tv::Color(1, 0.5f, 0.2f), tv::LightType::Point);
  lamp({3, 1.2f, 1}, 3, tv::Color(0.3f, 1, 0.4f), tv::LightType::Point);
  lamp({8, 3, 6}, 6, tv::Color(0.4f, 0.5f, 1), tv::LightType::Spot);
  for (int i = 0; i < 6; ++i) lamp({-12.0f + 5.0f * i, 0.8f, 12}, 2.5f, tv::Color(1, 1, 0.5f), tv::LightType::Point);
  auto shot = [&](bool perDraw, tv::Texture& out) {
    w.render->lampsPerDraw = perDraw;
    w.render->mergeInstances = true;
    w.frames(2);
    ASSERT_TRUE(w.render->readPixels(out));
  };
  for (tv::RenderQuality q : {tv::RenderQuality::Full, tv::RenderQuality::Cheap}) {
    w.render->quality = q;
    const char* name = q == tv::RenderQuality::Full ? "lamps" : "lamps_cheap";
    tv::Texture all, perDraw, dark;
    shot(false, all);
    shot(true, perDraw);
    EXPECT_TRUE(perDraw.savePng(tv::test::outPath(std::string("culling_") + name + ".png")));
    EXPECT_EQ(differingPixels(all, perDraw), 0) << name;
    // The lamps light a good part of the picture, so the comparison above shows something.
    for (tv::Light* l : lamps) l->setEnabled(false);
    shot(true, dark);
    for (tv::Light* l : lamps) l->setEnabled(true);
    EXPECT_GT(differingPixels(all, dark), 2000) << name;
  }
}

// A drawn world at the quality `q`: a camera clearing to a colour, placed and turned, and a sun
// turned `sunEuler` casting hard shadows at full strength.
tv::Camera* sunlit(rendertest::World& w, tv::RenderQuality q, tv::Vec3 camAt, tv::Vec3 camEuler, tv::Vec3 sunEuler) {
  w.render->quality = q;
  tv::Engine& e = *w.engine;
  tv::GameObject* camObj = e.createObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().setPosition(camAt);
  camObj->transform().setEulerAngles(camEuler);
  auto* cam = camObj->addComponent<tv::Camera>();
  cam->clearFlags = tv::CameraClearFlags::SolidColor;
  tv::GameObject* sun = e.createObject("Sun");
  sun->transform().setEulerAngles(sunEuler);
  auto* light = sun->addComponent<tv::Light>();
  light->type = tv::LightType::Directional;
  light->shadows = tv::LightShadows::Hard;
  light->shadowStrength = 1;
  return cam;
}

// Drawn: a wall behind and above the camera, out of its view, still shades the floor in front
// (the sun shines past the camera), in both qualities.
TEST(CullingDrawn, ACasterOutOfViewStillShadowsWhatIsSeen) {
  for (tv::RenderQuality q : {tv::RenderQuality::Full, tv::RenderQuality::Cheap}) {
    // The sun shines forward and down, past the camera.
    auto w = rendertest::makeWorld(true, 320, 180);
    REQUIRE_GL(w);
    tv::Engine& e = *w.engine;
    tv::Camera* cam = sunlit(w, q, {0, 3, -6}, {30, 0, 0}, {35, 0, 0});
    auto floorMat = std::make_shared<tv::Material>();
    floorMat->color = tv::Color(0.7f, 0.7f, 0.7f);
    box(e, "Floor", tv::Mesh::createPrimitive(tv::PrimitiveType::Cube), floorMat, {0, -0.5f, 10}, {40, 1, 40}, true);
    // Left half only: its shadow darkens the floor's left side ahead of the camera.
    box(e, "Wall", tv::Mesh::createPrimitive(tv::PrimitiveType::Cube), floorMat, {-5, 6, -9}, {10, 6, 1}, true);
    w.frames(2);
    tv::Texture shot;
    ASSERT_TRUE(w.render->readPixels(shot));
    auto at = [&](tv::Vec3 p) {
      const tv::Vec3 s = cam->worldToScreenPoint(p);
      EXPECT_TRUE(s.x > 0 && s.x < 320 && s.y > 0 && s.y < 180 && s.z > 0) << "in view";
      return shot.getPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const tv::Color shaded = at({-3, 0, 2}), lit = at({3, 0, 2});
    EXPECT_LT(shaded.r + 0.1f, lit.r) << static_cast<int>(q) << ": " << shaded.r << " vs " << lit.r;
  }
}

// One frame with the kept shadow maps on or off, read back; its draw calls.
int stillShot(rendertest::World& w, bool keep, tv::Texture& out) {
  w.render->keepStillShadows = keep;
  w.frames(1);
  EXPECT_TRUE(w.render->readPixels(out));
  return w.render->stats().drawCalls;
}

// Each camera keeps the shadow map of the casters that stood still and draws only what moved over
// it: the picture is the one drawn from scratch after a mover's frame, and after a still caster
// moves, has its own mesh changed in place (same object, same stamp) or is switched off.
TEST(CullingDrawn, AKeptShadowMapOfStillCastersDrawsWhatAFreshOneDraws) {
  for (tv::RenderQuality q : {tv::RenderQuality::Full, tv::RenderQuality::Cheap}) {
    auto w = rendertest::makeWorld(true, 320, 180);
    REQUIRE_GL(w);
    tv::Engine& e = *w.engine;
    sunlit(w, q, {0, 8, -10}, {35, 0, 0}, {50, 30, 0});
    auto grey = std::make_shared<tv::Material>();
    grey->color = tv::Color(0.7f, 0.7f, 0.7f);
    auto cube = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
    box(e, "Floor", cube, grey, {0, -0.5f, 2}, {30, 1, 30}, false);
    tv::GameObject* crate = box(e, "Crate", cube, grey, {-3, 0.5f, 2}, tv::Vec3(1), false);
    box(e, "Crate", cube, grey, {3, 0.5f, 3}, tv::Vec3(1), false);
    auto ownMesh = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
    box(e, "Own", ownMesh, grey, {0, 0.5f, 5}, tv::Vec3(1), false);
    tv::GameObject* gone = box(e, "Gone", cube, grey, {-1, 1, 0}, {0.5f, 2, 0.5f}, false);
    tv::GameObject* mover =
        box(e, "Mover", tv::Mesh::createPrimitive(tv::PrimitiveType::Sphere), grey, {0, 1, 1}, tv::Vec3(1), false);
    float moverX = 0;
    auto settle = [&] {
      w.render->keepStillShadows = true;
      for (int i = 0; i < 12; ++i) {
        moverX += 0.05f;
        mover->transform().setPosition({moverX, 1, 1});
        w.frames(1);
      }
    };
    const std::string name = q == tv::RenderQuality::Full ? "full" : "cheap";
    settle();
    tv::Texture kept, fresh;
    const int keptDraws = stillShot(w, true, kept), freshDraws = stillShot(w, false, fresh);
    EXPECT_EQ(differingPixels(kept, fresh), 0) << name;
    EXPECT_LT(keptDraws, freshDraws) << name << ": the still casters were not drawn again";
    EXPECT_TRUE(kept.savePng(tv::test::outPath("culling_still_shadows_" + name + ".png")));
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved",
         [&] {
           crate->transform().setPosition({-4, 0.5f, 1});
         }},
        {"mesh changed",
         [&] {
           std::vector<tv::Vec3> v = ownMesh->vertices();
           for (tv::Vec3& p : v) p *= 2.0f;
           ownMesh->setVertices(std::move(v));
           ownMesh->recalculateBounds();
         }},
        {"switched off", [&] { gone->getComponent<tv::MeshRenderer>()->setEnabled(false); }},
    };
    for (const auto& [what, change] : changes) {
      settle();
      tv::Texture before, after, redrawn;
      stillShot(w, true, before);
      change();
      stillShot(w, true, after);
      stillShot(w, false, redrawn);
      EXPECT_EQ(differingPixels(after, redrawn), 0) << name << ", " << what;
      EXPECT_GT(differingPixels(before, after), 30) << name << ", " << what << ": the change shows";
    }
  }
}

// A caster that comes to rest joins the kept map when it is made again (it is drawn over the map
// until then), a camera that moves has its map made again for the light's new frame, and more
// cameras than there are kept maps take the maps from one another: each picture is still the one
// drawn from scratch.
TEST(CullingDrawn, AKeptShadowMapFollowsWhatRestsTheCameraAndMoreCamerasThanMaps) {
  auto w = rendertest::makeWorld(true, 320, 180);
  REQUIRE_GL(w);
  tv::Engine& e = *w.engine;
  tv::Camera* main = sunlit(w, tv::RenderQuality::Cheap, {0, 8, -10}, {35, 0, 0}, {50, 30, 0});
  auto grey = std::make_shared<tv::Material>();
  grey->color = tv::Color(0.7f, 0.7f, 0.7f);
  auto cube = tv::Mesh::createPrimitive(tv::PrimitiveType::Cube);
  box(e, "Floor", cube, grey, {0, -0.5f, 2}, {30, 1, 30}, false);
  box(e, "Crate", cube, grey, {-3, 0.5f, 2}, tv::Vec3(1), false);
  tv::GameObject* mover =
      box(e, "Mover", tv::Mesh::createPrimitive(tv::PrimitiveType::Sphere), grey, {0, 1, 1}, tv::Vec3(1), false);
  w.render->keepStillShadows = true;
  for (int i = 0; i < 12; ++i) {
    mover->transform().setPosition({0.05f * static_cast<float>(i), 1, 1});
    w.frames(1);
  }
  tv::Texture justStopped, rested, fresh;
  const int movingDraws = stillShot(w, true, justStopped);
  w.frames(45);
  const int restedDraws = stillShot(w, true, rested);
  stillShot(w, false, fresh);
  EXPECT_LT(restedDraws, movingDraws) << "the rested mover is not drawn over the map any more";
  EXPECT_EQ(differingPixels(rested, fresh), 0);
  EXPECT_EQ(differingPixels(justStopped, fresh), 0);
  // Nothing moved but the camera, and the light's frame with it: the kept map no longer fits.
  // A kept frame first, so that a map made for the old frame stands ready to be reused wrongly.
  tv::Texture beforeTurn, afterTurn, afterTurnFresh;
  stillShot(w, true, beforeTurn);
  main->transform()->setPosition({3, 8, -7});
  stillShot(w, true, afterTurn);
  stillShot(w, false, afterTurnFresh);
  EXPECT_EQ(differingPixels(afterTurn, afterTurnFresh), 0) << "the camera moved";

  // Five cameras, four into textures from places of their own, each with its own light frame.
  std::vector<std::shared_ptr<tv::RenderTexture>> views;
  for (int k = 0; k < 4; ++k) {
    views.push_back(std::make_shared<tv::RenderTexture>(96, 96, 24));
    tv::GameObject* eye = e.createObject("Eye");
    eye->transform().setPosition({-6.0f + 4.0f * static_cast<float>(k), 6, -6});
    eye->transform().setEulerAngles({40, 0, 0});
    auto* cam = eye->addComponent<tv::Camera>();
    cam->targetTexture = views.back();
    cam->clearFlags = tv::CameraClearFlags::SolidColor;
  }
  auto everyView = [&](bool keep) {
    w.render->keepStillShadows = keep;
    for (int i = 0; i < 3; ++i) {
      mover->transform().setPosition({0.1f * static_cast<float>(i), 1, 1});
      w.frames(1);
    }
    std::vector<tv::Texture> seen(views.size() + 1);
    for (size_t k = 0; k < views.size(); ++k) EXPECT_TRUE(w.render->readPixels(*views[k], seen[k]));
    EXPECT_TRUE(w.render->readPixels(seen.back()));
    return seen;
  };
  const std::vector<tv::Texture> keptViews = everyView(true), freshViews = everyView(false);
  for (size_t k = 0; k < keptViews.size(); ++k) EXPECT_EQ(differingPixels(keptViews[k], freshViews[k]), 0) << k;
}

}  // namespace
