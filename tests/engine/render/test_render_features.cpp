// Drawing the rest: tubes, particles, trails and world text where they stand; cameras into
// textures and viewports; the UI's quads over the scene; the screenshot at the asked frame; the
// cartoon shader's flat bands.
#include <map>
#include <tuple>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/Resources.h"

namespace {

tv::Camera* frontCamera(tv::Engine& e, float size = 5) {
  tv::GameObject* go = e.createObject("Main Camera");
  go->tag = "MainCamera";
  go->transform().setPosition({0, 0, -10});
  auto* c = go->addComponent<tv::Camera>();
  c->orthographic = true;
  c->orthographicSize = size;
  c->clearFlags = tv::CameraClearFlags::SolidColor;
  c->backgroundColor = tv::Color(0, 0, 0, 1);
  return c;
}

std::shared_ptr<tv::Material> unlit(const tv::Color& c) {
  auto m = std::make_shared<tv::Material>("Unlit/Color");
  m->color = c;
  return m;
}

tv::Color shotAt(tv::RenderService& r, tv::Camera& cam, const tv::Vec3& world) {
  tv::Texture shot;
  r.readPixels(shot);
  tv::Vec3 s = cam.worldToScreenPoint(world);
  return shot.getPixel(static_cast<int>(s.x), static_cast<int>(s.y));
}

TEST(RenderFeatures, TubesParticlesTrailsAndTextDrawWhereTheyAre) {
  auto w = rendertest::makeWorld(true, 320, 240);
  REQUIRE_GL(w);
  tv::Camera* cam = frontCamera(*w.engine);
  w.render->antialiasing = false;

  // A tube grown three points up, its unused tail collapsed onto the tip.
  auto* tube = w.engine->createObject("tube")->addComponent<tv::TubeRenderer>();
  tube->gameObject()->transform().setPosition({-3, -2, 0});
  tube->setSharedMaterial(unlit(tv::Color::white()));
  const tv::Color red(1, 0, 0, 1);
  tube->vertices.assign(20, {tv::Vec3(0, 3, 0), 0.4f, red});
  tube->vertices[0] = {tv::Vec3(0, 0, 0), 0.5f, red};
  tube->vertices[1] = {tv::Vec3(0, 1.5f, 0), 0.5f, red};

  // One burst of big slow particles.
  tv::GameObject* sparks = w.engine->createObject("sparks");
  sparks->transform().setPosition({0, 2.5f, 0});
  auto* ps = sparks->addComponent<tv::ParticleSystem>();
  ps->emissionRate = 0;
  ps->burstCount = 20;
  ps->startSpeed = {0, 0};
  ps->startSize = {1.5f, 1.5f};
  ps->startLifetime = {10, 10};
  ps->startColor = {tv::Color(1, 1, 0, 1)};
  ps->shape = tv::ParticleShape::Point;
  ps->setSharedMaterial(unlit(tv::Color::white()));
  ps->stop(true);
  ps->play();

  // A trail left by an object sliding right along the bottom.
  tv::GameObject* mover = w.engine->createObject("mover");
  auto* trail = mover->addComponent<tv::TrailRenderer>();
  trail->time = 5;
  trail->startWidth = trail->endWidth = 0.6f;
  trail->startColor = trail->endColor = tv::Color(0, 1, 1, 1);

  // A sign in the upper right.
  tv::GameObject* sign = w.engine->createObject("sign");
  sign->transform().setPosition({1, 4, 0});
  auto* text = sign->addComponent<tv::TextMesh>();
  text->text = "HELLO";
  text->characterSize = 1.2f;
  text->color = tv::Color(0.2f, 0.4f, 1, 1);

  for (int i = 0; i <= 30; ++i) {
    mover->transform().setPosition({1 + i * 0.1f, -3, 0});
    w.frames(1);
  }
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  shot.savePng(tv::test::outPath("render_features.png"));
  auto px = [&](tv::Vec3 p) {
    tv::Vec3 s = cam->worldToScreenPoint(p);
    return shot.getPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_GT(px({-3, -1.2f, 0}).r, 0.9f);  // the tube's body
  EXPECT_LT(px({-3, -1.2f, 0}).g, 0.1f);
  EXPECT_LT(px({-3, 1.8f, 0}).r, 0.1f);  // nothing above its tip
  tv::Color spark = px({0, 2.5f, 0});
  EXPECT_GT(spark.r, 0.9f);
  EXPECT_GT(spark.g, 0.9f);
  EXPECT_GT(px({2.5f, -3, 0}).b, 0.9f);  // the trail, halfway along
  EXPECT_GT(px({2.5f, -3, 0}).g, 0.9f);
  EXPECT_LT(px({0, -3, 0}).b, 0.1f);  // and not before it started
  // The text's glyphs cover part of its box in its colour.
  tv::BoundingBox b = text->worldBounds();
  tv::Vec3 lo = cam->worldToScreenPoint(b.min()), hi = cam->worldToScreenPoint(b.max());
  int inked = 0, total = 0;
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x, ++total)
      if (shot.getPixel(x, y).b > 0.6f) ++inked;
  ASSERT_GT(total, 100);
  EXPECT_GT(inked, total / 10);
  EXPECT_LT(inked, total * 9 / 10);
}

TEST(RenderFeatures, CamerasIntoTexturesAndViewports) {
  auto w = rendertest::makeWorld(true, 320, 240);
  REQUIRE_GL(w);
  w.render->antialiasing = false;
  tv::Resources& res = w.engine->resources();
  // A camera looking at a red cube far off to the side, drawing into a texture...
  auto rt = std::make_shared<tv::RenderTexture>(64, 64, 24);
  tv::GameObject* eye = w.engine->createObject("eye");
  eye->transform().setPosition({100, 0, -5});
  auto* eyeCam = eye->addComponent<tv::Camera>();
  eyeCam->targetTexture = rt;
  eyeCam->clearFlags = tv::CameraClearFlags::SolidColor;
  eyeCam->backgroundColor = tv::Color(0, 0, 1, 1);
  tv::GameObject* cube = w.engine->createObject("cube");
  cube->transform().setPosition({100, 0, 0});
  cube->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(res, tv::PrimitiveType::Cube));
  cube->addComponent<tv::MeshRenderer>()->setSharedMaterial(unlit(tv::Color::red()));
  // ...shown on a quad in front of the main camera.
  tv::Camera* cam = frontCamera(*w.engine);
  tv::GameObject* screen = w.engine->createObject("screen");
  screen->transform().setLocalScale({4, 4, 1});
  screen->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(res, tv::PrimitiveType::Quad));
  auto mat = unlit(tv::Color::white());
  mat->mainTexture = rt;
  screen->addComponent<tv::MeshRenderer>()->setSharedMaterial(mat);
  w.frames(2);
  tv::Color mid = shotAt(*w.render, *cam, {0, 0, 0}), edge = shotAt(*w.render, *cam, {1.8f, 1.8f, 0});
  EXPECT_GT(mid.r, 0.9f);  // the cube in the middle of the texture
  EXPECT_LT(mid.b, 0.1f);
  EXPECT_GT(edge.b, 0.9f);  // the far camera's background at its corner
  tv::Texture back;
  ASSERT_TRUE(w.render->readPixels(*rt, back));
  EXPECT_EQ(back.width(), 64);
  EXPECT_GT(back.getPixel(32, 32).r, 0.9f);

  // A second screen camera over the right half, keeping what the first drew elsewhere.
  tv::GameObject* side = w.engine->createObject("side");
  side->transform().setPosition({100, 0, -5});
  auto* sideCam = side->addComponent<tv::Camera>();
  sideCam->rect = {0.5f, 0, 0.5f, 1};
  sideCam->depth = 1;
  sideCam->clearFlags = tv::CameraClearFlags::SolidColor;
  sideCam->backgroundColor = tv::Color(0, 1, 0, 1);
  w.frames(1);
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  EXPECT_GT(shot.getPixel(300, 20).g, 0.9f);   // the side camera's own background
  EXPECT_GT(shot.getPixel(240, 120).r, 0.9f);  // its view of the cube, in its viewport's middle
  EXPECT_LT(shot.getPixel(20, 20).g, 0.1f);    // the left half is still the first camera's
  // The side camera's screen points are pixels of the whole screen.
  tv::Vec3 s = sideCam->worldToScreenPoint({100, 0, 0});
  EXPECT_NEAR(s.x, 240, 0.5f);
  EXPECT_NEAR(s.y, 120, 0.5f);
}

// A stand-in for the UI server: one world quad, one screen quad.
class QuadSource : public tv::Service, public tv::OverlaySource {
 public:
  tv::Texture tex{2, 2, tv::Color(1, 0, 1, 1)};
  void collectOverlay(tv::Engine&, int, int, std::vector<tv::OverlayQuad>& out) override {
    tv::OverlayQuad screen;
    screen.corners[0] = {10, 10, 0};
    screen.corners[1] = {60, 10, 0};
    screen.corners[2] = {60, 40, 0};
    screen.corners[3] = {10, 40, 0};
    screen.texture = &tex;
    out.push_back(screen);
    tv::OverlayQuad world;  // behind the cube: hidden where the cube stands
    world.corners[0] = {-2, -2, 1};
    world.corners[1] = {2, -2, 1};
    world.corners[2] = {2, 2, 1};
    world.corners[3] = {-2, 2, 1};
    world.color = tv::Color(1, 1, 0, 1);
    world.worldSpace = true;
    out.push_back(world);
  }
};

TEST(RenderFeatures, UiQuadsGoOverTheSceneAndWorldQuadsBehindIt) {
  auto w = rendertest::makeWorld(true, 320, 240);
  REQUIRE_GL(w);
  w.render->antialiasing = false;
  auto* ui = w.engine->addService(std::make_unique<QuadSource>());
  tv::Camera* cam = frontCamera(*w.engine);
  tv::GameObject* cube = w.engine->createObject("cube");
  cube->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Cube));
  cube->addComponent<tv::MeshRenderer>()->setSharedMaterial(unlit(tv::Color::red()));
  w.frames(1);
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  tv::Color quad = shot.getPixel(30, 20);
  EXPECT_GT(quad.r, 0.9f);
  EXPECT_GT(quad.b, 0.9f);                                // the texture's magenta
  EXPECT_GT(shotAt(*w.render, *cam, {0, 0, 0}).r, 0.9f);  // the cube in front
  EXPECT_LT(shotAt(*w.render, *cam, {0, 0, 0}).g, 0.1f);
  EXPECT_GT(shotAt(*w.render, *cam, {1.5f, 1.5f, 0}).g, 0.9f);  // the world quad around it
  // A texture whose pixels change is sent again.
  ui->tex.setPixel(0, 0, tv::Color(0, 1, 0, 1));
  ui->tex.setPixel(1, 0, tv::Color(0, 1, 0, 1));
  ui->tex.setPixel(0, 1, tv::Color(0, 1, 0, 1));
  ui->tex.setPixel(1, 1, tv::Color(0, 1, 0, 1));
  ui->tex.apply();
  w.frames(1);
  ASSERT_TRUE(w.render->readPixels(shot));
  EXPECT_GT(shot.getPixel(30, 20).g, 0.9f);
  EXPECT_LT(shot.getPixel(30, 20).r, 0.1f);
}

// A full page of opaque UI (a loading screen, a menu) hides the whole scene: the screen's cameras
// are left undrawn, the picture is the page's, and a camera drawing into a texture still draws.
// One keeping a history (motion blur) draws on, so it has no stale picture when the page goes.
class PageSource : public tv::Service, public tv::OverlaySource {
 public:
  bool shown = true;
  tv::Vec4 rect{0, 0, 320, 240};
  tv::Color colour{0.2f, 0.4f, 0.6f, 1};
  void collectOverlay(tv::Engine&, int, int, std::vector<tv::OverlayQuad>& out) override {
    if (!shown) return;
    tv::OverlayQuad page;
    page.corners[0] = {rect.x, rect.y, 0};
    page.corners[1] = {rect.z, rect.y, 0};
    page.corners[2] = {rect.z, rect.w, 0};
    page.corners[3] = {rect.x, rect.w, 0};
    page.color = colour;
    out.push_back(page);
  }
};

TEST(RenderFeatures, AnOpaquePageOverTheWholeScreenLeavesTheScreensCamerasUndrawn) {
  for (tv::RenderQuality q : {tv::RenderQuality::Full, tv::RenderQuality::Cheap}) {
    const bool cheap = q == tv::RenderQuality::Cheap;
    auto w = rendertest::makeWorld(true, 320, 240);
    REQUIRE_GL(w);
    w.render->quality = q;
    w.render->antialiasing = false;
    auto* page = w.engine->addService(std::make_unique<PageSource>());
    tv::Camera* cam = frontCamera(*w.engine);
    tv::GameObject* cube = w.engine->createObject("cube");
    cube->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Cube));
    cube->addComponent<tv::MeshRenderer>()->setSharedMaterial(unlit(tv::Color::red()));
    auto rt = std::make_shared<tv::RenderTexture>(32, 32, 24);
    tv::GameObject* eye = w.engine->createObject("eye");
    eye->transform().setPosition({0, 0, -5});
    auto* eyeCam = eye->addComponent<tv::Camera>();
    eyeCam->targetTexture = rt;
    w.frames(1);
    EXPECT_EQ(w.render->stats().cameras, 1) << cheap << ": only the texture's camera";
    tv::Texture shot, seen;
    ASSERT_TRUE(w.render->readPixels(shot));
    for (auto [x, y] : {std::pair{0, 0}, {160, 120}, {319, 239}}) {
      EXPECT_NEAR(shot.getPixel(x, y).b, 0.6f, 0.01f) << cheap << " " << x << "," << y;
      EXPECT_NEAR(shot.getPixel(x, y).r, 0.2f, 0.01f) << cheap;
    }
    ASSERT_TRUE(w.render->readPixels(*rt, seen));
    EXPECT_GT(seen.getPixel(16, 16).r, 0.9f) << cheap << ": the texture still shows the cube";
    // A page a pixel short of an edge, or none: the scene is drawn.
    for (tv::Vec4 r : {tv::Vec4(1, 0, 320, 240), tv::Vec4(0, 0, 320, 239)}) {
      page->rect = r;
      w.frames(1);
      EXPECT_EQ(w.render->stats().cameras, 2) << cheap;
    }
    page->shown = false;
    page->rect = tv::Vec4(0, 0, 320, 240);
    w.frames(1);
    EXPECT_GT(shotAt(*w.render, *cam, {0, 0, 0}).r, 0.9f) << cheap << ": the cube once the page is gone";
    page->shown = true;
    cam->gameObject()->addComponent<tv::MotionBlurEffect>();
    w.frames(1);
    EXPECT_EQ(w.render->stats().cameras, 2) << cheap << ": motion blur keeps its history";
  }
}

// The cheap quality leaves the scene unshaded and unscaled under a big opaque panel, which paints
// over those pixels anyway: round the panel the picture is the same to the byte as under a panel
// a shade short of opaque (which hides nothing), with the plain copy scaling the picture up and
// with a camera effect doing it.
TEST(RenderFeatures, ThePictureRoundAnOpaquePanelIsTheSameInTheCheapQuality) {
  auto w = rendertest::makeWorld(true, 320, 240);
  REQUIRE_GL(w);
  w.render->quality = tv::RenderQuality::Cheap;
  w.render->antialiasing = false;
  auto* page = w.engine->addService(std::make_unique<PageSource>());
  page->rect = tv::Vec4(110, 70, 210, 170);  // 100 x 100 of 320 x 240: over a sixteenth
  tv::Camera* cam = frontCamera(*w.engine);
  tv::GameObject* cube = w.engine->createObject("cube");
  cube->transform().setLocalScale(tv::Vec3(6));  // 144 pixels across: its edges stand round the panel
  cube->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Cube));
  cube->addComponent<tv::MeshRenderer>()->setSharedMaterial(unlit(tv::Color(0.9f, 0.3f, 0.1f, 1)));
  auto frame = [&](float alpha) {
    page->colour.a = alpha;
    w.frames(1);
    tv::Texture shot;
    EXPECT_TRUE(w.render->readPixels(shot));
    return shot;
  };
  for (bool effect : {false, true}) {
    SCOPED_TRACE(effect ? "a vignette scales up" : "the plain copy scales up");
    if (effect) cam->gameObject()->addComponent<tv::VignetteEffect>();
    // A green frame first, so a pixel the opaque panel's frame failed to draw would show it.
    cam->backgroundColor = tv::Color(0, 1, 0, 1);
    frame(0.995f);
    cam->backgroundColor = tv::Color(0, 0, 0, 1);
    const tv::Texture opaque = frame(1), seeThrough = frame(0.995f);
    ASSERT_EQ(seeThrough.width(), 320);
    ASSERT_EQ(opaque.width(), 320);
    int round = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const tv::Color a = opaque.getPixel(x, y), b = seeThrough.getPixel(x, y);
        // Rows count up from the bottom in both the panel's corners and the picture.
        if (x >= 110 && x < 210 && y >= 70 && y < 170) {
          ASSERT_NEAR(a.b, 0.6f, 0.01f) << x << "," << y << ": the panel itself";
          continue;
        }
        ++round;
        ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
      }
    EXPECT_EQ(round, 320 * 240 - 100 * 100);
    EXPECT_GT(opaque.getPixel(100, 120).r, 0.5f) << "the cube shows beside the panel";
  }
}

// A screen camera that sees no layer and only clears the depth (the terminal's own, over the
// level) leaves the picture as it was: the same to the byte with it as without it, in both
// qualities, and it costs no draw (no shadow map of its own, and the glow before it still scales
// the cheap picture up itself instead of leaving it to a copy).
TEST(RenderFeatures, ACameraThatSeesNothingLeavesThePictureAndCostsNoDraw) {
  auto w = rendertest::makeWorld(true, 320, 240);
  REQUIRE_GL(w);
  w.render->antialiasing = false;
  tv::Camera* cam = frontCamera(*w.engine);
  cam->orthographic = false;
  cam->transform()->setPosition({0, 4, -8});
  cam->transform()->setEulerAngles({25, 0, 0});
  auto* glow = cam->gameObject()->addComponent<tv::BloomEffect>();
  glow->threshold = 0;
  glow->intensity = 1.5f;
  auto* sun = w.engine->createObject("sun")->addComponent<tv::Light>();
  sun->type = tv::LightType::Directional;
  sun->shadows = tv::LightShadows::Hard;
  sun->transform()->setEulerAngles({50, 30, 0});
  for (auto [type, pos, scale] : {std::tuple{tv::PrimitiveType::Plane, tv::Vec3(0), tv::Vec3(2)},
                                  std::tuple{tv::PrimitiveType::Cube, tv::Vec3(0, 1, 0), tv::Vec3(2)}}) {
    tv::GameObject* g = w.engine->createObject("thing");
    g->transform().setPosition(pos);
    g->transform().setLocalScale(scale);
    g->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(w.engine->resources(), type));
    g->addComponent<tv::MeshRenderer>()->setSharedMaterial(std::make_shared<tv::Material>());
  }
  tv::GameObject* blindObj = w.engine->createObject("blind camera");
  auto* blind = blindObj->addComponent<tv::Camera>();
  blind->clearFlags = tv::CameraClearFlags::DepthOnly;
  blind->cullingMask = 0;
  blind->depth = 5;
  for (tv::RenderQuality quality : {tv::RenderQuality::Cheap, tv::RenderQuality::Full}) {
    SCOPED_TRACE(quality == tv::RenderQuality::Cheap ? "cheap" : "full");
    w.render->quality = quality;
    auto frame = [&](bool withBlind, int& draws) {
      blind->setEnabled(withBlind);
      w.frames(2);
      draws = w.render->stats().drawCalls;
      tv::Texture shot;
      EXPECT_TRUE(w.render->readPixels(shot));
      return shot;
    };
    int drawsAlone = 0, drawsWith = 0;
    const tv::Texture alone = frame(false, drawsAlone), with = frame(true, drawsWith);
    ASSERT_EQ(alone.width(), 320);
    ASSERT_EQ(with.width(), 320);
    EXPECT_EQ(drawsWith, drawsAlone);
    EXPECT_EQ(w.render->stats().cameras, 2) << "it still clears the depth the UI tests itself against";
    EXPECT_EQ(rendertest::differingPixels(alone, with), 0);
  }
}

// The cheap quality draws a round primitive a few pixels across with eight sides, a nearer one
// with twelve, and a far mesh with its file's lighter version; the full quality keeps all of them.
TEST(RenderFeatures, RoundPrimitivesTakeFewerSidesWhereTheyCoverFewPixels) {
  auto w = rendertest::makeWorld(true, 320, 240);
  REQUIRE_GL(w);
  tv::Resources& res = w.engine->resources();
  tv::GameObject* camObj = w.engine->createObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->addComponent<tv::Camera>();
  cam->fieldOfView = 60;
  cam->farClip = 200;
  cam->clearFlags = tv::CameraClearFlags::SolidColor;
  cam->backgroundColor = tv::Color(0, 0, 0, 1);
  tv::GameObject* ball = w.engine->createObject("ball");
  ball->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(res, tv::PrimitiveType::Sphere));
  ball->addComponent<tv::MeshRenderer>()->setSharedMaterial(unlit(tv::Color::red()));
  const int full = tv::Mesh::primitive(res, tv::PrimitiveType::Sphere)->triangleCount(),
            coarse = tv::Mesh::coarsePrimitive(res, tv::PrimitiveType::Sphere)->triangleCount(),
            tiny = tv::Mesh::coarsePrimitive(res, tv::PrimitiveType::Sphere, tv::Mesh::Detail::Tiny)->triangleCount();
  ASSERT_LT(tiny, coarse);
  // A mesh file's lighter version stands in the same way, a unit across under 10 pixels of radius.
  auto stepped = tv::Mesh::load(res, "meshes/stepped");
  ASSERT_TRUE(stepped && stepped->fewer);
  struct Case {
    std::shared_ptr<tv::Mesh> mesh;
    tv::RenderQuality quality;
    float distance;
    int triangles;
  };
  auto sphere = tv::Mesh::primitive(res, tv::PrimitiveType::Sphere);
  // Half a unit across at 5 units covers about ten pixels of the cheap picture's 120 rows; at 40,
  // a little over one.
  for (const Case& c :
       {Case{sphere, tv::RenderQuality::Cheap, 5, coarse}, Case{sphere, tv::RenderQuality::Cheap, 40, tiny},
        Case{sphere, tv::RenderQuality::Full, 40, full}, Case{stepped, tv::RenderQuality::Cheap, 3, 4},
        Case{stepped, tv::RenderQuality::Cheap, 40, 2}, Case{stepped, tv::RenderQuality::Full, 40, 4}}) {
    w.render->quality = c.quality;
    ball->getComponent<tv::MeshFilter>()->setMesh(c.mesh);
    ball->transform().setPosition({0, 0, c.distance});
    w.frames(1);
    EXPECT_EQ(w.render->stats().triangles, c.triangles) << c.mesh->name << " at " << c.distance;
    if (c.mesh == sphere) {
      EXPECT_GT(shotAt(*w.render, *cam, {0, 0, c.distance}).r, 0.9f) << c.distance << ": still drawn";
    }
  }
}

// The cheap quality draws the scene smaller and keeps its depth there: world quads test
// themselves against it, so they still hide behind what stands in front of them.
TEST(RenderFeatures, WorldQuadsHideBehindTheSceneInBothQualities) {
  for (tv::RenderQuality q : {tv::RenderQuality::Full, tv::RenderQuality::Cheap}) {
    auto w = rendertest::makeWorld(true, 320, 240);
    REQUIRE_GL(w);
    w.render->quality = q;
    w.engine->addService(std::make_unique<QuadSource>());
    tv::Camera* cam = frontCamera(*w.engine);
    tv::GameObject* cube = w.engine->createObject("cube");
    cube->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Cube));
    cube->addComponent<tv::MeshRenderer>()->setSharedMaterial(unlit(tv::Color::red()));
    w.frames(1);
    const bool cheap = q == tv::RenderQuality::Cheap;
    const tv::Color front = shotAt(*w.render, *cam, {0, 0, 0}), around = shotAt(*w.render, *cam, {1.5f, 1.5f, 0});
    EXPECT_GT(front.r, 0.9f) << cheap;  // the cube, in front of the quad
    EXPECT_LT(front.g, 0.1f) << cheap;
    EXPECT_GT(around.g, 0.9f) << cheap;  // the world quad around it
  }
}

TEST(RenderFeatures, TheScreenshotIsTakenAtTheAskedFrame) {
  auto w = rendertest::makeWorld(true, 160, 120);
  REQUIRE_GL(w);
  std::string path = tv::test::outPath("render_shot_frame3.png");
  std::remove(path.c_str());
  w.render->screenshotPath = path;
  w.render->screenshotFrame = 3;
  frontCamera(*w.engine)->backgroundColor = tv::Color(0.2f, 0.5f, 0.8f, 1);
  w.frames(2);
  EXPECT_FALSE(tv::Resources::fileExists(path));
  w.frames(1);
  ASSERT_TRUE(tv::Resources::fileExists(path));
  auto saved = tv::Texture::fromFile(path);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->width(), 160);
  EXPECT_NEAR(saved->getPixel(80, 60).b, 0.8f, 0.01f);
  EXPECT_FLOAT_EQ(saved->getPixel(80, 60).a, 1.0f);  // the window has no see-through parts
}

// A sphere in a sideways sun: the cartoon shader lights it in a few flat bands of its texture
// times its colour, where the standard one shades it smoothly.
TEST(RenderFeatures, TheToonShaderLightsInFlatBandsOfTextureTimesColour) {
  auto w = rendertest::makeWorld(true, 200, 200);
  REQUIRE_GL(w);
  tv::Camera* cam = frontCamera(*w.engine, 1.2f);
  tv::GameObject* sun = w.engine->createObject("Sun");
  sun->transform().setEulerAngles({0, -60, 0});
  sun->addComponent<tv::Light>()->type = tv::LightType::Directional;
  tv::GameObject* ball = w.engine->createObject("Ball");
  ball->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(w.engine->resources(), tv::PrimitiveType::Sphere));
  auto* mr = ball->addComponent<tv::MeshRenderer>();
  struct Across {
    float flat = 0;  // share of the equator's samples in tones at least 3 pixels wide
    size_t tones = 0;
    tv::Color brightest;
  };
  // The tones along the sphere's equator (red in steps of 4 of 255), sampled 2.4 times a pixel.
  auto across = [&](const std::shared_ptr<tv::Material>& m) {
    mr->setSharedMaterial(m);
    w.frames(2);
    tv::Texture shot;
    EXPECT_TRUE(w.render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(tv::test::outPath("render_toon_" + m->shader.substr(0, 4) + ".png")));
    std::map<int, int> samples;
    Across a;
    int n = 0;
    for (float x = -0.45f; x <= 0.45f; x += 0.005f, ++n) {
      const tv::Vec3 s = cam->worldToScreenPoint({x, 0, 0});
      const tv::Color c = shot.getPixel(static_cast<int>(s.x), static_cast<int>(s.y));
      ++samples[static_cast<int>(std::lround(c.r * 255 / 4))];
      if (c.r > a.brightest.r) a.brightest = c;
    }
    for (auto [tone, count] : samples)
      if (count >= 8) {
        ++a.tones;
        a.flat += static_cast<float>(count) / static_cast<float>(n);
      }
    return a;
  };
  auto toon = std::make_shared<tv::Material>("Toon/Basic");
  toon->color = tv::Color(0.5f, 0.5f, 0.25f, 1);
  toon->setTexture("_MainTex", std::make_shared<tv::Texture>(4, 4, tv::Color(1, 0.5f, 1, 1)));
  auto standard = std::make_shared<tv::Material>(*toon);
  standard->shader = "Standard";
  const Across t = across(toon);
  EXPECT_GE(t.tones, 2u) << "lit and shaded sides";
  EXPECT_LE(t.tones, 6u);
  EXPECT_GT(t.flat, 0.85f) << "flat bands, not a smooth ramp";
  // Texture times colour: green half of red, blue half of red, in much the same light.
  EXPECT_GT(t.brightest.r, 0.3f);
  EXPECT_NEAR(t.brightest.g / t.brightest.r, 0.5f, 0.1f) << t.brightest.r << " " << t.brightest.g;
  EXPECT_NEAR(t.brightest.b / t.brightest.r, 0.5f, 0.1f) << t.brightest.r << " " << t.brightest.b;
  EXPECT_LT(across(standard).flat, 0.5f) << "the standard shader ramps";
  EXPECT_FALSE(w.engine->log().contains("Toon/Basic")) << "the shader builds";
}

}  // namespace
