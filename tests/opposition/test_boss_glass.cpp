// The arena's glass panel against a loopback image server: the strip fills from the right and
// pushes the oldest image out, an offline panel sends nothing and stays white, and a picture
// smaller than 256 x 256 (or no picture at all) is refused with the strip kept.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "opposition/Boss_Glass_Texture.h"
#include "support/Clock.h"
#include "support/Paths.h"

namespace {

// Makes a solid square, saves it as a PNG in the output folder and reads the file back, so the
// server can hand out real encoded bytes. A file that can't be read gives an empty string.
std::string png(int size, tv::Color c, const std::string& name) {
  tv::Texture t(size, size, c);
  const std::string path = tv::test::outPath(name + ".png");
  EXPECT_TRUE(t.savePng(path));
  return tv::Resources::readFile(path).value_or("");
}

// Serves the listed replies in turn, the last one again once they run out.
struct ImageServer {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::vector<std::string> replies;
  // Counted up on the server's thread and read from the test's, hence atomic.
  std::atomic<int> served{0};
  explicit ImageServer(std::vector<std::string> r) : replies(std::move(r)) {
    http.Get("/tovika_image_fetch.php", [this](const httplib::Request& q, httplib::Response& res) {
      EXPECT_EQ(q.get_param_value("random"), "3");
      // The count before this request picks the reply, capped at the last index: with three
      // replies, requests 1 to 4 get entries 0, 1, 2 and 2. The list must not be empty, or the
      // index would be -1.
      const int i = std::min<int>(served++, static_cast<int>(replies.size()) - 1);
      res.set_content(replies[static_cast<size_t>(i)], "image/png");
    });
    // Binding comes before the thread starts, so the port is already known when the constructor
    // returns and a panel can be given its address.
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
  }
  ~ImageServer() {
    // Stopping lets the listen call return so the thread can be joined; destroying a std::thread
    // that is still joinable would end the program.
    http.stop();
    thread.join();
  }
};

struct Panel {
  tv::Engine engine;
  tv::Web* web = tv::Web::install(engine);
  Boss_Glass_Texture* glass = nullptr;
  explicit Panel(const std::string& host) {
    tv::Settings* s = tv::Settings::install(engine);
    // The host goes into the settings before the glass component is added below. An empty host
    // makes the panel an offline one.
    s->loadText(R"({"hosts": {"makerServer": ")" + host + R"("}})", "", engine.log());
    tv::GameObject* g = engine.createObject("GlassPanel");
    g->addComponent<tv::MeshFilter>();
    g->addComponent<tv::MeshRenderer>()->setSharedMaterial(std::make_shared<tv::Material>());
    glass = g->addComponent<Boss_Glass_Texture>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // While a request is open, wait on the network before stepping; otherwise the loop could use
      // up its bounded frames before a real reply arrives.
      if (web->activeCount() > 0) web->waitForActivity(5);
      engine.frame(tv::test::kDt);
    }
  }
  // Frames until `shown` images have slid in (bounded).
  bool until(int shown) {
    for (int i = 0; i < 6000 && glass->imagesShown() < shown; ++i) frames(1);
    return glass->imagesShown() >= shown;
  }
  // Row 384 runs through the picture band. With three 256-wide pictures, x 100, 400 and 700 land
  // in the oldest, the middle and the newest.
  tv::Color band(int x) const { return glass->matTexture->getPixel(x, 384); }
  int said(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine.log().lines()) n += l.find(what) != std::string::npos;
    return n;
  }
};

// Allows about 5 of 255 levels per channel; alpha is not compared.
bool same(tv::Color a, tv::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

}  // namespace

TEST(BossGlass, ThreeImagesFillTheBandAndAFourthPushesTheOldestOut) {
  const tv::Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), yellow(1, 1, 0, 1);
  ImageServer server({png(256, red, "glass_red"), png(256, green, "glass_green"), png(300, blue, "glass_blue"),
                      png(256, yellow, "glass_yellow")});
  Panel p("http://127.0.0.1:" + std::to_string(server.port));
  ASSERT_TRUE(p.until(1));
  EXPECT_TRUE(same(p.band(100), tv::Color::white()));
  EXPECT_TRUE(same(p.band(600), red));
  ASSERT_TRUE(p.until(3));
  EXPECT_TRUE(same(p.band(100), red));
  EXPECT_TRUE(same(p.band(400), green));
  EXPECT_TRUE(same(p.band(700), blue)) << "a larger image gives its lower-left 256 x 256";
  ASSERT_TRUE(p.until(4));
  // Green was at x 400 with three pictures shown; the fourth moved it one picture width left, over
  // red's place.
  EXPECT_TRUE(same(p.band(100), green));
  EXPECT_TRUE(same(p.band(700), yellow));
  // Outside the band the strip stays white.
  EXPECT_TRUE(same(p.glass->matTexture->getPixel(400, 100), tv::Color::white()));
  EXPECT_TRUE(same(p.glass->matTexture->getPixel(400, 700), tv::Color::white()));
  EXPECT_EQ(p.said("image finally loaded!"), 4);
  EXPECT_EQ(p.glass->mat->getTexture("_EmissionMap"), p.glass->matTexture);
}

TEST(BossGlass, OfflineSendsNothingAndSmallOrBrokenPicturesAreRefused) {
  {
    Panel p("");
    p.frames(200);
    EXPECT_EQ(p.said("texture error: offline"), 1);
    EXPECT_EQ(p.web->activeCount(), 0u);
    EXPECT_TRUE(same(p.band(600), tv::Color::white()));
    EXPECT_EQ(p.glass->imagesShown(), 0);
  }
  const tv::Color red(1, 0, 0, 1);
  // The last reply is plain text sent as image/png, so its refusal has to come from the bytes and
  // not from the content type.
  ImageServer server({png(256, red, "glass_first"), png(64, tv::Color(0, 1, 0, 1), "glass_small"), "not a picture"});
  Panel p("http://127.0.0.1:" + std::to_string(server.port));
  ASSERT_TRUE(p.until(1));
  // Then the small one and the broken one, retried about each second, never shown.
  for (int i = 0; i < 600 && server.served < 4; ++i) p.frames(1);
  // Four requests are the good picture, the small one, the broken one and the broken one again,
  // which shows that a refusal is followed by another try.
  EXPECT_GE(server.served.load(), 4);
  EXPECT_GE(p.said("smaller than 256 x 256"), 1);
  EXPECT_GE(p.said("texture error: the reply is not a PNG or JPEG"), 1);
  EXPECT_EQ(p.glass->imagesShown(), 1);
  EXPECT_TRUE(same(p.band(600), red)) << "the strip keeps what it had";
  EXPECT_FALSE(p.glass->sliding());
}
