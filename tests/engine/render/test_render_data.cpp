// Rendering as data, without GL: camera rays, meshes and their bounds, tubes, particles, trails,
// lines, materials and textures.
#include <cmath>
#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/Resources.h"

namespace {

tv::Camera* addCamera(tv::Engine& e, const tv::Vec3& pos, const tv::Vec3& euler, bool ortho) {
  tv::GameObject* go = e.createObject("cam");
  go->tag = "MainCamera";
  go->transform().setPosition(pos);
  go->transform().setEulerAngles(euler);
  auto* c = go->addComponent<tv::Camera>();
  c->orthographic = ortho;
  c->orthographicSize = 5;
  return c;
}

TEST(CameraMath, OrthographicRaysRunParallelFromTheViewPlane) {
  auto w = rendertest::makeWorld(false, 1280, 720);
  tv::Camera* cam = addCamera(*w.engine, {0, 10, 0}, {90, 0, 0}, true);  // looking straight down
  tv::Ray centre = cam->screenPointToRay({640, 360});
  EXPECT_TRUE(tv::math::approxEqual(centre.direction, {0, -1, 0}));
  EXPECT_NEAR(centre.origin.x, 0, 1e-4f);
  EXPECT_NEAR(centre.origin.z, 0, 1e-4f);
  // The top edge of the screen is orthographicSize away along the camera's up (+z here).
  tv::Ray top = cam->screenPointToRay({640, 720});
  EXPECT_NEAR(top.origin.z, 5, 1e-4f);
  tv::Ray right = cam->screenPointToRay({1280, 360});
  EXPECT_NEAR(right.origin.x, 5 * 1280.0f / 720.0f, 1e-3f);
  EXPECT_TRUE(tv::math::approxEqual(right.direction, centre.direction));
}

TEST(CameraMath, ScreenAndWorldPointsRoundTripInBothProjections) {
  auto w = rendertest::makeWorld(false, 1280, 720);
  for (bool ortho : {false, true}) {
    tv::Camera* cam = addCamera(*w.engine, {-13.5f, 15, -13.5f}, {37.8413f, 45, 0}, ortho);
    for (tv::Vec3 p : {tv::Vec3(0, 0, 0), tv::Vec3(3, 1, -2), tv::Vec3(-5, 0.5f, 8)}) {
      tv::Vec3 s = cam->worldToScreenPoint(p);
      tv::Vec3 back = cam->screenToWorldPoint(s);
      EXPECT_NEAR(tv::math::distance(back, p), 0, 2e-3f) << (ortho ? "ortho" : "persp");
      // The ray through that pixel passes through the point.
      tv::Ray r = cam->screenPointToRay({s.x, s.y});
      tv::Vec3 toP = p - r.origin;
      tv::Vec3 off = toP - r.direction * glm::dot(toP, r.direction);
      EXPECT_LT(glm::length(off), 2e-3f);
    }
    // The viewport rect moves the screen points: the right half of the screen.
    cam->rect = {0.5f, 0, 0.5f, 1};
    tv::Vec3 c = cam->worldToScreenPoint(cam->transform()->position() + cam->transform()->forward() * 10.0f);
    EXPECT_NEAR(c.x, 960, 0.05f);
    EXPECT_NEAR(c.y, 360, 0.05f);
    EXPECT_NEAR(c.z, 10, 1e-3f);
    w.engine->destroyImmediate(cam->gameObject());
  }
}

TEST(CameraMath, MainIsTheEnabledCameraOnTheMainCameraTag) {
  auto w = rendertest::makeWorld(false);
  EXPECT_EQ(tv::Camera::main(*w.engine), nullptr);
  tv::Camera* off = addCamera(*w.engine, {0, 0, 0}, {0, 0, 0}, false);
  off->setEnabled(false);
  tv::Camera* on = addCamera(*w.engine, {0, 0, 0}, {0, 0, 0}, false);
  tv::GameObject* other = w.engine->createObject("other");
  other->addComponent<tv::Camera>();
  EXPECT_EQ(tv::Camera::main(*w.engine), on);
  on->gameObject()->setActive(false);
  EXPECT_EQ(tv::Camera::main(*w.engine), nullptr);
}

TEST(Meshes, PrimitivesHaveTheirSizeAndFaceOutward) {
  struct Case {
    tv::PrimitiveType type;
    tv::Vec3 size;
  };
  const Case cases[] = {{tv::PrimitiveType::Cube, {1, 1, 1}},    {tv::PrimitiveType::Sphere, {1, 1, 1}},
                        {tv::PrimitiveType::Capsule, {1, 2, 1}}, {tv::PrimitiveType::Cylinder, {1, 2, 1}},
                        {tv::PrimitiveType::Plane, {10, 0, 10}}, {tv::PrimitiveType::Quad, {1, 1, 0}}};
  // The cheap quality's coarse round primitives keep the size and the outward faces.
  for (const Case& c : cases)
    for (int sides : {tv::Mesh::kPrimitiveSides, tv::Mesh::kCoarseSides, tv::Mesh::kTinySides}) {
      auto m = tv::Mesh::createPrimitive(c.type, sides);
      SCOPED_TRACE(m->name + " with " + std::to_string(sides) + " sides");
      EXPECT_TRUE(tv::math::approxEqual(m->bounds().size(), c.size));
      EXPECT_TRUE(tv::math::approxEqual(m->bounds().center, {0, 0, 0}));
      ASSERT_EQ(m->normals().size(), m->vertices().size());
      // The winding agrees with the normals: recomputing them from the triangles points the
      // same way (front faces wind clockwise as seen from outside).
      tv::Mesh copy = *m;
      copy.recalculateNormals();
      std::vector<bool> used(m->vertices().size(), false);
      for (uint32_t i : m->allTriangles()) used[i] = true;
      int against = 0;
      for (size_t i = 0; i < m->normals().size(); ++i)
        if (used[i] && glm::dot(copy.normals()[i], m->normals()[i]) < 0.5f) ++against;
      EXPECT_EQ(against, 0);
    }
  auto w = rendertest::makeWorld(false);
  for (tv::PrimitiveType t : {tv::PrimitiveType::Sphere, tv::PrimitiveType::Capsule, tv::PrimitiveType::Cylinder}) {
    auto full = tv::Mesh::primitive(w.engine->resources(), t),
         coarse = tv::Mesh::coarsePrimitive(w.engine->resources(), t);
    ASSERT_NE(coarse, nullptr);
    EXPECT_LE(coarse->triangleCount() * 2, full->triangleCount()) << full->name;
    EXPECT_EQ(coarse, tv::Mesh::coarsePrimitive(w.engine->resources(), t)) << "one shared copy";
    // Fewer again for a few pixels across, and for a shadow within a texel its box: 12 triangles
    // filling the same bounds.
    auto tiny = tv::Mesh::coarsePrimitive(w.engine->resources(), t, tv::Mesh::Detail::Tiny),
         box = tv::Mesh::coarsePrimitive(w.engine->resources(), t, tv::Mesh::Detail::Box);
    ASSERT_NE(tiny, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_LT(tiny->triangleCount(), coarse->triangleCount()) << full->name;
    EXPECT_EQ(box->triangleCount(), 12);
    EXPECT_TRUE(tv::math::approxEqual(box->bounds().min(), full->bounds().min())) << full->name;
    EXPECT_TRUE(tv::math::approxEqual(box->bounds().max(), full->bounds().max())) << full->name;
  }
  EXPECT_EQ(tv::Mesh::coarsePrimitive(w.engine->resources(), tv::PrimitiveType::Cube), nullptr);
  EXPECT_EQ(tv::Mesh::coarsePrimitive(w.engine->resources(), tv::PrimitiveType::Plane, tv::Mesh::Detail::Tiny),
            nullptr);
  // The coarse plane is one cell: the same square, facing up, its texture corner to corner.
  auto plane = tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Plane),
       flat = tv::Mesh::coarsePrimitive(w.engine->resources(), tv::PrimitiveType::Plane);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(plane->vertexCount(), 121);
  EXPECT_EQ(flat->vertexCount(), 4);
  EXPECT_EQ(flat->triangleCount(), 2);
  EXPECT_TRUE(tv::math::approxEqual(flat->bounds().min(), plane->bounds().min()));
  EXPECT_TRUE(tv::math::approxEqual(flat->bounds().max(), plane->bounds().max()));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(tv::math::approxEqual(flat->normals()[i], {0, 1, 0}));
    // Where the full plane has the same texture coordinate, it has the same position.
    for (size_t j = 0; j < plane->uv().size(); ++j)
      if (plane->uv()[j] == flat->uv()[i]) {
        EXPECT_TRUE(tv::math::approxEqual(plane->vertices()[j], flat->vertices()[i]));
      }
  }
  auto quad = tv::Mesh::createPrimitive(tv::PrimitiveType::Quad);
  EXPECT_TRUE(tv::math::approxEqual(quad->normals()[0], {0, 0, -1}));  // faces a camera looking along +z
}

TEST(Meshes, RunTimeChangesRefitBoundsAndNormals) {
  tv::Mesh m;
  m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.setTriangles({0, 1, 2});
  EXPECT_TRUE(tv::math::approxEqual(m.bounds().max(), {1, 1, 0}));
  m.recalculateNormals();
  EXPECT_TRUE(tv::math::approxEqual(m.normals()[0], {0, 0, -1}));
  uint64_t v = m.version();
  auto verts = m.vertices();
  verts[1] = {0, 3, 2};
  m.setVertices(verts);
  EXPECT_GT(m.version(), v);
  EXPECT_TRUE(tv::math::approxEqual(m.bounds().max(), {1, 3, 2}));
  // Bad indices are skipped when normals are made, not trusted.
  m.setTriangles({0, 1, 7, 0, 1, 2, 5});
  EXPECT_EQ(m.triangles().size(), 6u);  // whole triangles only
  m.recalculateNormals();
  EXPECT_TRUE(std::isfinite(m.normals()[2].x));
  // A filter's own copy leaves the shared mesh alone.
  auto w = rendertest::makeWorld(false);
  auto shared = tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Cube);
  auto* f = w.engine->createObject("a")->addComponent<tv::MeshFilter>();
  f->setMesh(shared);
  tv::Mesh* own = f->mesh();
  auto bent = own->vertices();
  bent[0] *= 3.0f;
  own->setVertices(bent);
  EXPECT_NE(own, shared.get());
  EXPECT_TRUE(tv::math::approxEqual(shared->bounds().size(), {1, 1, 1}));
}

TEST(Meshes, ARendererDrawsWhatItsObjectsFilterHoldsAsFiltersComeAndGo) {
  auto w = rendertest::makeWorld(false);
  tv::GameObject* go = w.engine->createObject("a");
  auto* r = go->addComponent<tv::MeshRenderer>();
  EXPECT_EQ(r->drawnMesh(), nullptr);
  auto cube = tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Cube);
  auto sphere = tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Sphere);
  auto* f = go->addComponent<tv::MeshFilter>();
  f->setMesh(cube);
  EXPECT_EQ(r->drawnMesh(), cube.get());
  f->setMesh(sphere);  // the same filter, another mesh
  EXPECT_EQ(r->drawnMesh(), sphere.get());
  w.engine->destroyImmediate(f);
  EXPECT_EQ(r->drawnMesh(), nullptr);
  EXPECT_TRUE(tv::math::approxEqual(r->worldBounds().size(), {0, 0, 0}));
  go->addComponent<tv::MeshFilter>()->setMesh(cube);
  EXPECT_EQ(r->drawnMesh(), cube.get());
}

TEST(Meshes, MeshFilesWithSubmeshesAndBrokenOnes) {
  auto w = rendertest::makeWorld(false);
  auto step = tv::Mesh::load(w.engine->resources(), "meshes/step");
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->subMeshCount(), 2);
  EXPECT_EQ(step->triangleCount(), 4);
  EXPECT_TRUE(tv::math::approxEqual(step->bounds().size(), {1, 1, 1}));
  // No normals in the file: made from the faces (the riser faces -z, the tread +y).
  EXPECT_TRUE(tv::math::approxEqual(step->normals()[0], {0, 0, -1}));
  EXPECT_TRUE(tv::math::approxEqual(step->normals()[4], {0, 1, 0}));
  EXPECT_EQ(tv::Mesh::load(w.engine->resources(), "meshes/bad_index"), nullptr);
  EXPECT_TRUE(w.engine->log().contains("meshes/bad_index\": a triangle index is out of range"));
  EXPECT_EQ(tv::Mesh::load(w.engine->resources(), "Capsule"),
            tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Capsule));
  // A lighter version for far off: another file with the same slots, or none and a log line.
  auto stepped = tv::Mesh::load(w.engine->resources(), "meshes/stepped");
  ASSERT_NE(stepped, nullptr);
  ASSERT_NE(stepped->fewer, nullptr);
  EXPECT_EQ(stepped->fewer->subMeshCount(), 2);
  EXPECT_EQ(stepped->fewer->triangleCount(), 2);
  struct Broken {
    const char* file;
    const char* said;
  };
  for (Broken b : {Broken{"meshes/step_other_slots", "\"meshes/bad_slots_lite\" has other slots"},
                   Broken{"meshes/step_lite_missing", "\"meshes/nowhere\" could not be read"}}) {
    auto m = tv::Mesh::load(w.engine->resources(), b.file);
    ASSERT_NE(m, nullptr) << b.file << ": drawn whole";
    EXPECT_EQ(m->fewer, nullptr) << b.file;
    EXPECT_TRUE(w.engine->log().contains(b.said)) << b.file;
  }
  // A bent copy keeps no lighter version of the unbent shape.
  tv::Mesh bent = *stepped;
  EXPECT_NE(bent.fewer, nullptr);
  std::vector<tv::Vec3> v = bent.vertices();
  for (tv::Vec3& p : v) p.y = 0;
  bent.setVertices(v);
  EXPECT_EQ(bent.fewer, nullptr);
}

TEST(Tubes, RepeatedPointsAndZeroRadiusBuildASoundMesh) {
  const tv::Color red(1, 0, 0, 1);
  auto finite = [](const tv::Mesh& m) {
    for (auto& v : m.vertices())
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    for (auto& n : m.normals())
      if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
    return true;
  };
  tv::Mesh m;
  // Nothing grown yet: every slot at the origin with radius 0.
  tv::TubeRenderer::build(std::vector<tv::TubeVertex>(100, {tv::Vec3(0), 0, red}), 8, true, m);
  EXPECT_EQ(m.vertexCount(), 0);
  // Grown three steps, the tail collapsed onto the tip.
  std::vector<tv::TubeVertex> list(100, {tv::Vec3(0, 3, 0), 0.4f, red});
  list[0] = {tv::Vec3(0, 0, 0), 0.5f, red};
  list[1] = {tv::Vec3(0, 1, 0), 0.5f, red};
  list[2] = {tv::Vec3(0, 2, 0), 0.0f, red};
  tv::TubeRenderer::build(list, 8, true, m);
  EXPECT_TRUE(finite(m));
  EXPECT_GT(m.triangleCount(), 0);
  // Only the three grown segments have sides (8 sides, 2 triangles each) plus the caps.
  EXPECT_EQ(m.triangleCount(), 3 * 8 * 2 + 8 + 8);
  EXPECT_NEAR(m.bounds().max().y, 3.0f, 0.41f);
  // A hairpin (the tube doubles back) and a single point stay finite too.
  tv::TubeRenderer::build({{tv::Vec3(0), 1, red}, {tv::Vec3(1, 0, 0), 1, red}, {tv::Vec3(0), 1, red}}, 6, false, m);
  EXPECT_TRUE(finite(m));
  tv::TubeRenderer::build({{tv::Vec3(2), 1, red}}, 6, true, m);
  EXPECT_EQ(m.vertexCount(), 0);

  // The renderer rebuilds by itself when an entry is replaced.
  auto w = rendertest::makeWorld(false);
  auto* tube = w.engine->createObject("tube")->addComponent<tv::TubeRenderer>();
  tube->vertices = list;
  uint64_t v = tube->mesh()->version();
  EXPECT_EQ(tube->mesh()->version(), v);  // unchanged list, no rebuild
  tube->vertices[3] = {tv::Vec3(0, 4, 0), 0.3f, red};
  EXPECT_GT(tube->mesh()->version(), v);
}

TEST(Particles, PlayStopClearAndStartRanges) {
  auto w = rendertest::makeWorld(false);
  tv::GameObject* go = w.engine->createObject("sparks");
  auto* ps = go->addComponent<tv::ParticleSystem>();
  ps->playOnAwake = false;
  ps->stop(true);
  ps->emissionRate = 60;
  ps->startLifetime = {1, 1};
  ps->startSize = {0.2f, 0.6f};
  ps->startColor = {tv::Color(1, 0, 0, 1), tv::Color(1, 1, 0, 1)};
  w.frames(10);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->play();
  w.frames(30);  // half a second at 60 per second, drawn by the render service's clock
  EXPECT_NEAR(ps->particleCount(), 30, 1);
  for (auto& p : ps->particles()) {
    EXPECT_GE(p.startSize, 0.2f);
    EXPECT_LE(p.startSize, 0.6f);
    EXPECT_FLOAT_EQ(p.startColor.r, 1);
    EXPECT_GE(p.startColor.g, 0);
    EXPECT_LE(p.startColor.g, 1);
    EXPECT_FLOAT_EQ(p.startColor.b, 0);
  }
  // Stopped, the living ones live out their second; cleared, they are gone at once.
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  int alive = ps->particleCount();
  w.frames(40);
  EXPECT_LT(ps->particleCount(), alive);
  EXPECT_GT(ps->particleCount(), 0);
  w.frames(30);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->play();
  w.frames(10);
  ps->clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // The cap holds, and the same seed makes the same sparks.
  ps->maxParticles = 5;
  ps->emit(50);
  EXPECT_EQ(ps->particleCount(), 5);
  auto* twin = w.engine->createObject("sparks")->addComponent<tv::ParticleSystem>();
  auto* other = w.engine->createObject("sparks")->addComponent<tv::ParticleSystem>();
  twin->emit(1);
  other->emit(1);
  EXPECT_EQ(twin->particles()[0].velocity, other->particles()[0].velocity);
  // Time stopped: scaled systems freeze, unscaled ones go on.
  twin->useUnscaledTime = true;
  w.engine->time().setTimeScale(0);
  tv::Vec3 a = twin->particles()[0].position, b = other->particles()[0].position;
  w.frames(5);
  EXPECT_NE(twin->particles()[0].position, a);
  EXPECT_EQ(other->particles()[0].position, b);
}

TEST(LinesAndTrails, PointsPositionsAndAging) {
  auto w = rendertest::makeWorld(false);
  tv::GameObject* go = w.engine->createObject("line");
  go->transform().setPosition({10, 0, 0});
  auto* lr = go->addComponent<tv::LineRenderer>();
  lr->setPositionCount(2);
  lr->setPosition(1, {0, 2, 0});
  lr->setPosition(5, {9, 9, 9});  // out of range: ignored
  EXPECT_EQ(lr->positionCount(), 2);
  EXPECT_EQ(lr->getPosition(5), tv::Vec3(0));
  lr->useWorldSpace = false;
  EXPECT_TRUE(tv::math::approxEqual(lr->worldPoints()[1], {10, 2, 0}));
  // An origin moves every world-space point, and the bounds with them.
  lr->useWorldSpace = true;
  lr->origin = {1, 0, -2};
  EXPECT_EQ(lr->worldPoints()[1], tv::Vec3(1, 2, -2));
  EXPECT_EQ(lr->positions[1], tv::Vec3(0, 2, 0)) << "the points themselves stay";
  EXPECT_TRUE(tv::math::approxEqual(lr->worldBounds().center, {1, 1, -2}));

  tv::GameObject* mover = w.engine->createObject("mover");
  auto* trail = mover->addComponent<tv::TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  for (int i = 0; i < 40; ++i) {
    mover->transform().setPosition({static_cast<float>(i) * 0.5f, 0, 0});
    w.frames(1);
  }
  // Half a second of points at 60 frames a second, the newest where the object is.
  EXPECT_NEAR(trail->positionCount(), 30, 1);
  EXPECT_TRUE(tv::math::approxEqual(trail->getPosition(trail->positionCount() - 1), mover->transform().position()));
  w.frames(40);  // standing still: the old points die
  EXPECT_LE(trail->positionCount(), 1);
  trail->clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST(Materials, OwnCopiesParametersAndFiles) {
  auto w = rendertest::makeWorld(false);
  auto red = tv::Material::load(w.engine->resources(), "materials/red");
  EXPECT_NEAR(red->color.r, 0.85f, 1e-6f);
  EXPECT_FLOAT_EQ(red->getFloat("_Glossiness"), 0.1f);
  // Two renderers share the file's material until one asks for its own.
  auto* a = w.engine->createObject("a")->addComponent<tv::MeshRenderer>();
  auto* b = w.engine->createObject("b")->addComponent<tv::MeshRenderer>();
  a->setSharedMaterial(red);
  b->setSharedMaterial(red);
  tv::Material* own = a->material();
  EXPECT_EQ(a->material(), own);  // made once
  own->setFloat("_DetectionDistance", 3.5f);
  own->setColor("_Color", tv::Color::blue());
  own->setVector("_ForwardDir", {1, 0, 0, 0});
  own->setTextureOffset("_MainTex", {0, -0.25f});
  EXPECT_FLOAT_EQ(own->getFloat("_DetectionDistance"), 3.5f);
  EXPECT_EQ(own->color, tv::Color::blue());
  EXPECT_EQ(own->getVector("_ForwardDir"), tv::Vec4(1, 0, 0, 0));
  EXPECT_EQ(own->mainTextureOffset, tv::Vec2(0, -0.25f));
  EXPECT_EQ(b->sharedMaterial(), red.get());
  EXPECT_FALSE(red->hasProperty("_DetectionDistance"));
  EXPECT_NEAR(red->color.r, 0.85f, 1e-6f);
  // A missing file logs and gives the default look.
  auto missing = tv::Material::load(w.engine->resources(), "materials/nowhere");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(w.engine->log().contains("materials/nowhere"));
  EXPECT_EQ(missing->shader, "Standard");
}

TEST(Materials, ATextureNamedAsARenderTextureIsTheOneItsCameraDrawsInto) {
  auto w = rendertest::makeWorld(false);
  tv::Resources& res = w.engine->resources();
  // The camera's side names it first and sets its size; the screen's material meets the same one.
  auto drawn = tv::renderTextureFromJson(res, {{"name", "view"}, {"width", 128}, {"height", 80}});
  auto screen = tv::Material::fromJson(
      res, {{"shader", "Unlit/Texture"}, {"texture", {{"name", "view"}, {"width", 16}, {"height", 16}}}}, "screen");
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(screen->mainTexture, drawn);
  EXPECT_EQ(drawn->width(), 128);
  EXPECT_EQ(drawn->height(), 80);
  EXPECT_TRUE(screen->mainTexture->isRenderTarget());
  // Unnamed ones are each their own; anything else is not a render texture.
  EXPECT_NE(tv::renderTextureFromJson(res, nlohmann::json::object()),
            tv::renderTextureFromJson(res, nlohmann::json::object()));
  EXPECT_EQ(tv::renderTextureFromJson(res, 3), nullptr);
  auto bad = tv::Material::fromJson(res, {{"texture", 3}}, "bad");
  EXPECT_EQ(bad->mainTexture, nullptr);
  EXPECT_TRUE(w.engine->log().contains("material \"bad\": bad value for \"texture\""));
}

TEST(Textures, PixelsAndDecoding) {
  auto w = rendertest::makeWorld(false);
  auto badge = tv::Texture::load(w.engine->resources(), "textures/badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->width(), 32);
  // Row 0 is the bottom; the rim is white, the middle blue.
  EXPECT_EQ(badge->getPixel(0, 0), tv::Color::white());
  tv::Color mid = badge->getPixel(16, 16);
  EXPECT_NEAR(mid.b, 1, 1e-6f);
  EXPECT_NEAR(mid.r, 40 / 255.0f, 1e-6f);
  uint64_t v = badge->version();
  tv::Texture copy = *badge;
  copy.setPixel(3, 3, tv::Color::red());
  copy.apply();
  EXPECT_EQ(copy.getPixel(3, 3), tv::Color::red());
  EXPECT_EQ(badge->getPixel(3, 3), mid);
  EXPECT_EQ(badge->version(), v);
  // Broken and missing files: a log line and null, never a crash.
  EXPECT_EQ(tv::Texture::load(w.engine->resources(), "textures/broken"), nullptr);
  EXPECT_EQ(tv::Texture::load(w.engine->resources(), "textures/none"), nullptr);
  EXPECT_TRUE(w.engine->log().contains("textures/broken\" could not be decoded"));
  EXPECT_TRUE(w.engine->log().contains("textures/none\" not found"));
}

// The ambient and fog the renderer uses: the first enabled settings object; switching it off or
// its object off hands over to the next, and one made before the service is found too.
TEST(SceneLightingRegistry, TheFirstEnabledSettingsCount) {
  tv::EngineOptions o;
  o.headless = true;
  tv::Engine e(o);
  tv::GameObject* early = e.createObject("Early");
  auto* a = early->addComponent<tv::SceneLighting>();
  tv::RenderService* rs = tv::test::addRenderService(e, 64, 64, false);
  ASSERT_NE(rs, nullptr);
  e.frame(1.0f / 60);
  tv::GameObject* later = e.createObject("Later");
  auto* b = later->addComponent<tv::SceneLighting>();
  ASSERT_EQ(rs->sceneLightings().size(), 2u);
  EXPECT_EQ(rs->sceneLightings().front(), a);
  a->setEnabled(false);
  EXPECT_EQ(rs->sceneLightings().front(), b);
  later->setActive(false);
  EXPECT_TRUE(rs->sceneLightings().empty());
  a->setEnabled(true);
  EXPECT_EQ(rs->sceneLightings().front(), a);
  e.destroyImmediate(early);
  EXPECT_TRUE(rs->sceneLightings().empty());
}

}  // namespace
