/*
 * Runs real HTTP requests against a server on the loopback interface, then checks the address,
 * form, sound and picture helpers on their own. A World installs the Web into its engine,
 * WebRequest::get or post starts a request without blocking, and World::await turns engine frames
 * until it ends, while the server answers from its own thread. Tests declare the Server before the
 * World, so the client side is torn down first and the server stops last. The picture tests build
 * damaged or oversized files by hand and compare the logged reason. The image limit and the log
 * behind logger() are shared across tests, so a test that changes or reads them resets them
 * itself.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "support/LoopbackServer.h"
#include "support/Paths.h"

using namespace tv;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The stream iterators copy raw bytes without skipping whitespace, which picture and sound data
// need. A file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A PNG and a WAV made on the spot, for the picture and sound replies.
std::string pngBytes() {
  // Width and height differ so that a decoder swapping them is noticed, and the one red pixel at
  // (1, 0) shows that rows and columns land where they should.
  Texture t(4, 2, Color::black());
  t.setPixel(1, 0, Color(1, 0, 0, 1));
  // The process id keeps test processes running side by side from writing over each other's file.
  // Calls within one process share the name, which works because each call removes the file before
  // it returns.
  std::string path = tv::test::outPath("tovika-web-" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(t.savePng(path));
  std::string b = fileBytes(path);
  std::filesystem::remove(path);
  return b;
}

// 800 mono samples at 8000 Hz, a tenth of a second; the decoding test checks both numbers.
std::string wavBytes() {
  std::string path = tv::test::outPath("tovika-web-" + std::to_string(::getpid()) + ".wav");
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> s(800, 0.25f);
  sf_writef_float(f, s.data(), 800);
  // Closing comes before reading back, because libsndfile completes the header and flushes its
  // data on close.
  sf_close(f);
  std::string b = fileBytes(path);
  std::filesystem::remove(path);
  return b;
}

// The loopback test server, on a port the system picks.
struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  // Built by member initialisers, so both are complete before the constructor starts the server
  // thread. The handlers only read them, hence no lock.
  std::string png = pngBytes(), wav = wavBytes();
  Server() {
    http.Get("/hello", [](const httplib::Request& q, httplib::Response& r) {
      r.set_content("hello " + q.get_param_value("name"), "text/plain");
    });
    http.Post("/form", [](const httplib::Request& q, httplib::Response& r) {
      // Sends back the fields as the server decoded them plus the raw Content-Type, so one
      // comparison covers the client's encoding and its header.
      r.set_content(
          q.get_param_value("words") + "|" + q.get_param_value("name") + "|" + q.get_header_value("Content-Type"),
          "text/plain");
    });
    http.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no such page", "text/plain");
    });
    http.Get("/big", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(100000, 'x'), "text/plain");
    });
    http.Get("/big-unsized", [](const httplib::Request&, httplib::Response& r) {
      // A chunked reply carries no Content-Length, so its size shows only as the bytes arrive. Ten
      // chunks of 10000 make 100000 bytes, the same as /big.
      r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string chunk(10000, 'y');
        for (int i = 0; i < 10; ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    });
    http.Get("/image", [this](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
    http.Get("/sound", [this](const httplib::Request&, httplib::Response& r) { r.set_content(wav, "audio/wav"); });
    http.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
    http.Get("/moved-gopher",
             [](const httplib::Request&, httplib::Response& r) { r.set_redirect("gopher://127.0.0.1/1"); });
    // Headers and half a body, then silence past the client's timeout.
    http.Get("/partial", [](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        sink.write("half a rep", 10);
        // Three times the 0.3 s timeout the test sets, so the client gives up well before the
        // reply ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        sink.done();
        return true;
      });
    });
    // The port is picked before the thread starts, so url() is valid as soon as the constructor
    // returns.
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
  }
  // stop() makes listen_after_bind() return so that join() can finish. Destroying a thread that
  // was not joined would end the program.
  ~Server() {
    http.stop();
    thread.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

struct World {
  Engine engine;
  Web* web = Web::install(engine);
  // Frames until the request ends; the bound only keeps a broken build from hanging.
  bool await(const std::shared_ptr<WebRequest>& r) {
    // Each turn waits first, so the frame after it can pick up what has arrived instead of
    // spinning. A request that is already done runs no frame at all.
    for (int i = 0; i < 3000 && !r->isDone(); ++i) {
      web->waitForActivity(10);
      engine.frame(kDt);
    }
    // True means ended, not succeeded: a refused or timed-out request gives true as well, and
    // callers look at error or succeeded() themselves.
    return r->isDone();
  }
};

using tv::test::closedPort;
using tv::test::SilentPort;

}  // namespace

TEST(Web, GetAndFormPostReturnTheirBodies) {
  Server server;
  World w;
  // Unescaped, the & would end the parameter and the server would see only the part of the name
  // before it.
  auto get = WebRequest::get(server.url("/hello?name=" + web::escape("Zoë & co")));
  auto post = WebRequest::post(server.url("/form"), {{"words", "keep going ~ & = # ünï"}, {"name", "A B"}});
  EXPECT_FALSE(get->isDone()) << "requests never finish inside the call";
  ASSERT_TRUE(w.await(get));
  // Both requests advance in the same frames, so the post may already be done when its turn comes.
  ASSERT_TRUE(w.await(post));
  EXPECT_EQ(get->error, "");
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->text(), "hello Zoë & co");
  EXPECT_TRUE(post->succeeded()) << post->error;
  EXPECT_EQ(post->text(), "keep going ~ & = # ünï|A B|application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(w.web->activeCount(), 0u);
}

TEST(Web, HttpErrorsRefusalsAndTimeoutsEachGiveOneErrorText) {
  Server server;
  SilentPort silent;
  World w;
  auto missing = WebRequest::get(server.url("/missing"));
  auto refused = WebRequest::get("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
  auto slow = WebRequest::get("http://127.0.0.1:" + std::to_string(silent.port) + "/never");
  // Set after get() returns but before any frame has run; the error text below shows that the
  // request still picks it up.
  slow->timeoutSeconds = 0.3f;
  auto redirected = WebRequest::get(server.url("/moved"));
  for (auto& r : {missing, refused, slow, redirected}) ASSERT_TRUE(w.await(r)) << r->url;

  EXPECT_EQ(missing->error, "HTTP 404");
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->text(), "no such page") << "the error page is still readable";
  // Only some text is asked for here, while the other failures are compared word for word. Status
  // 0 means no HTTP reply was received.
  EXPECT_FALSE(refused->error.empty());
  EXPECT_EQ(refused->status, 0);
  EXPECT_EQ(slow->error, "timed out after 0.3 s");
  EXPECT_FALSE(redirected->succeeded()) << "a redirect may not leave http and https";
  // A plain request led off the web is told as that, not as leaving https.
  auto gopher = WebRequest::get(server.url("/moved-gopher"));
  ASSERT_TRUE(w.await(gopher));
  EXPECT_EQ(redirected->error, "refused a redirect to a file: address (only http and https are followed)");
  EXPECT_EQ(gopher->error, "refused a redirect to a gopher: address (only http and https are followed)");
  EXPECT_TRUE(w.engine.log().contains("web: GET " + server.url("/missing") + ": HTTP 404"));
}

TEST(Web, RepliesOverTheCapAreRefused) {
  Server server;
  World w;
  auto sized = WebRequest::get(server.url("/big"));
  auto unsized = WebRequest::get(server.url("/big-unsized"));
  auto fits = WebRequest::get(server.url("/big"));
  // The cap must hold both when the reply announces its length and when it does not, with the same
  // error and an empty body either way.
  sized->maxBodyBytes = 1000;
  unsized->maxBodyBytes = 1000;
  // Exactly the size of the body: the limit is inclusive, so 100000 bytes under a cap of 100000
  // pass.
  fits->maxBodyBytes = 100000;
  for (auto& r : {sized, unsized, fits}) ASSERT_TRUE(w.await(r));
  for (auto& r : {sized, unsized}) {
    EXPECT_EQ(r->error, "the reply is larger than the limit of 1000 bytes") << r->url;
    EXPECT_TRUE(r->text().empty());
  }
  EXPECT_TRUE(fits->succeeded());
  EXPECT_EQ(fits->text().size(), 100000u);
}

TEST(Web, OfflineAndForeignAddressesFailAtOnce) {
  World w;
  struct Case {
    std::string url;
    std::string error;
  };
  for (const auto& c :
       {Case{"", "offline: no server address is set"}, Case{"/php/?info=yes", "offline: no server host is set"},
        Case{"http:///php/", "offline: no server host is set"},
        Case{"file:///etc/passwd", "only http and https addresses can be fetched"},
        Case{"ftp://127.0.0.1/x", "only http and https addresses can be fetched"},
        Case{"http://127.0.0.1/a b", "the address holds spaces or control characters"}}) {
    // These fail inside get() itself, so isDone() is checked with no frame run and no server
    // started.
    auto r = WebRequest::get(c.url);
    EXPECT_TRUE(r->isDone()) << c.url;
    EXPECT_EQ(r->error, c.error) << c.url;
  }
  // No web server in the engine at all: still a clear failure.
  Engine bare;
  // get() takes no engine, yet it answers for the one made last, even though the World's engine
  // with its Web is still alive.
  auto r = WebRequest::get("http://127.0.0.1/");
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->error, "no web server in this engine");
}

TEST(Web, PicturesAndSoundsDecodeFromReplies) {
  Server server;
  World w;
  auto image = WebRequest::get(server.url("/image"));
  auto sound = WebRequest::get(server.url("/sound"));
  // Without a name this is a successful reply of plain text, so the decoders have to turn it down
  // by its bytes, not by a failed request.
  auto notImage = WebRequest::get(server.url("/hello"));
  for (auto& r : {image, sound, notImage}) ASSERT_TRUE(w.await(r));
  auto decoded = decodeWebTexture(image->bytes(), image->address());
  ASSERT_TRUE(decoded.ok());
  auto tex = decoded.texture;
  EXPECT_EQ(tex->width(), 4);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->getPixel(1, 0), Color(1, 0, 0, 1));
  auto clip = decodeWebAudioClip(sound->bytes(), sound->address());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 800);
  EXPECT_EQ(clip->frequency(), 8000);
  // Not a picture: the 8x8 placeholder, as a missing flag expects; not a sound: no clip.
  // The reader can tell it is no picture without looking at the placeholder.
  const DecodedImage no = decodeWebTexture(notImage->bytes(), notImage->address());
  EXPECT_EQ(no.texture->width(), 8);
  EXPECT_FALSE(no.ok());
  EXPECT_FALSE(decodeWebAudioClip(notImage->bytes(), notImage->address()));
}

namespace {
class Fetcher : public Behaviour {
 public:
  std::string url, got;
  int resumed = 0;
  uint64_t doneFrame = 0;
  std::shared_ptr<WebRequest> req;
  Routine fetch() {
    auto r = WebRequest::get(url);
    // Set before the first co_await, since the test reads req right after startRoutine() and needs
    // the routine to have got this far.
    req = r;
    co_await wait::done(r);
    // Reached only after the await, so the count tells whether a stopped routine was resumed.
    ++resumed;
    got = r->succeeded() ? r->text() : r->error;
    doneFrame = engine().time().frameCount();
  }
};
}  // namespace

TEST(Web, RoutinesAwaitRequestsAndAStoppedRoutineNeverResumes) {
  Server server;
  World w;
  auto* f = w.engine.createObject("fetcher")->addComponent<Fetcher>();
  f->url = server.url("/hello?name=routine");
  f->startRoutine(f->fetch());
  ASSERT_TRUE(w.await(f->req));
  EXPECT_EQ(f->resumed, 1);
  EXPECT_EQ(f->got, "hello routine");
  // await() returns right after the frame in which the request ended, so equal counts mean the
  // routine ran within that same frame.
  EXPECT_EQ(f->doneFrame, w.engine.time().frameCount()) << "resumes in the frame the reply lands";

  // A routine stopped while its request runs never resumes; the request itself still completes
  // (a post nobody waits for must arrive).
  f->url = server.url("/hello?name=late");
  f->req.reset();
  RoutineHandle h = f->startRoutine(f->fetch());
  // A weak pointer lets the test watch the request without keeping it alive. For the same reason
  // the loop below counts active requests instead of calling await(), which needs a shared
  // pointer.
  std::weak_ptr<WebRequest> req = f->req;
  f->stopRoutine(h);
  f->req.reset();
  for (int i = 0; i < 3000 && w.web->activeCount() > 0; ++i) {
    w.web->waitForActivity(10);
    w.engine.frame(kDt);
  }
  EXPECT_EQ(w.web->activeCount(), 0u);
  EXPECT_TRUE(req.expired()) << "nothing keeps a finished, unheld request";
  EXPECT_EQ(f->resumed, 1);
  EXPECT_EQ(f->got, "hello routine");
}

TEST(Web, EscapeKeepsOnlyLettersDigitsAndDashDotUnderscore) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Escaping works byte by byte on UTF-8, so é becomes two escapes and 日 three. A space becomes
  // %20, not a plus sign, and ~ is escaped too.
  for (auto c :
       {Case{"AZaz09-._", "AZaz09-._"}, Case{"a b", "a%20b"}, Case{"~", "%7E"}, Case{"&", "%26"}, Case{"=", "%3D"},
        Case{"#", "%23"}, Case{"+/?%", "%2B%2F%3F%25"}, Case{"é", "%C3%A9"}, Case{"日", "%E6%97%A5"}, Case{"", ""}}) {
    EXPECT_EQ(web::escape(c.in), c.out) << c.in;
  }
  // An empty value keeps its equals sign, so the field is still sent.
  EXPECT_EQ(web::formEncode({{"a b", "c&d"}, {"e", ""}}), "a%20b=c%26d&e=");
}

TEST(Web, ATimedOutPartialReplyIsAFailureWithNoStatusOrBody) {
  Server server;
  World w;
  auto r = WebRequest::get(server.url("/partial"));
  r->timeoutSeconds = 0.3f;
  ASSERT_TRUE(w.await(r));
  EXPECT_EQ(r->error, "timed out after 0.3 s");
  // The status line and ten bytes of body came in before the timeout, yet both are dropped, so a
  // caller cannot mistake half a reply for a whole one.
  EXPECT_EQ(r->status, 0);
  EXPECT_EQ(r->text(), "");
  EXPECT_FALSE(r->succeeded());
}

TEST(Web, AddressesGoOutEncodedAndHostBasesHoldOnlyAHost) {
  // Unlike escape(), this takes a whole address: the delimiters : / ? = & stay, and only
  // characters that may not appear in an address are encoded.
  EXPECT_EQ(web::encodeAddress("https://h.example/p/caf\xc3\xa9?q=\"<x>\"&a={1}|^`\\"),
            "https://h.example/p/caf%C3%A9?q=%22%3Cx%3E%22&a=%7B1%7D%7C%5E%60%5C");
  // An existing %20 is left alone and does not turn into %2520.
  EXPECT_EQ(web::encodeAddress("https://h.example/a%20b?x=1#top"), "https://h.example/a%20b?x=1#top");
  Log log;
  Settings s;
  // Each bad base breaks the host-only rule in its own way: a query, a fragment, a user part
  // before the @, and a host with a letter outside ASCII.
  s.loadText(R"({"hosts": {"good": "https://scores.example/base/", "query": "https://a.example/p?x=",
                 "frag": "https://a.example/#", "user": "https://evil.example@a.example", "wide": "https://caf\u00e9.example"}})",
             "", log);
  // The base ends in a slash and the path starts with one; they are joined with a single slash.
  EXPECT_EQ(s.url("good", "/php/?info=yes"), "https://scores.example/base/php/?info=yes");
  for (const char* bad : {"query", "frag", "user", "wide"}) {
    EXPECT_EQ(s.url(bad, "/php/"), "") << bad;
    EXPECT_TRUE(log.contains(std::string("host \"") + bad + "\" is not an http(s) address")) << bad;
  }
}

namespace {
// A PNG signature and header chunk claiming w x h, with no pixels behind it.
std::string pngHeader(uint32_t w, uint32_t h) {
  // The length is given because the literal holds zero bytes, at which a plain C string would end:
  // 8 bytes of signature, 4 of chunk length (13) and 4 of chunk type.
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  // The last five header bytes (8 bits per channel, RGBA, no interlacing) and a checksum left at
  // zero. The cases below expect errors about size and data, so the reader must get past that
  // checksum.
  b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return b;
}

std::string compressed(const std::string& raw) {
  // compressBound() gives the worst case; compress() then sets n to the bytes really written, and
  // the string is cut to that.
  uLongf n = compressBound(raw.size());
  std::string out(n, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  out.resize(n);
  return out;
}

std::string idatChunk(const std::string& data) {
  std::string c;
  // The chunk length goes out high byte first, as PNG stores it, and the four zero bytes at the
  // end stand where the checksum goes.
  for (int shift = 24; shift >= 0; shift -= 8) c += static_cast<char>((data.size() >> shift) & 0xff);
  return c + "IDAT" + data + std::string(4, '\0');
}
}  // namespace

TEST(Web, PictureRepliesOtherThanSmallPngOrJpegGiveThePlaceholder) {
  std::string tga(18, '\0');  // an uncompressed true-colour TGA header claiming 32767 x 16383
  tga[2] = 2;
  // TGA stores its sizes low byte first: ff 7f is 0x7fff, or 32767, and ff 3f is 16383.
  tga[12] = '\xff', tga[13] = '\x7f', tga[14] = '\xff', tga[15] = '\x3f', tga[16] = 32;
  tga += std::string(16, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    const char* log;
  };
  // The expected text shows which check stopped each picture. For the inflate bomb, 32 rows of one
  // filter byte and 128 pixel bytes need 4128 bytes, while the data unpacks to 10 MB.
  const Case cases[] = {
      {"tga bomb", tga, "is not a PNG or JPEG picture"},
      {"empty pnm", "P5\n0 0\n255\n", "is not a PNG or JPEG picture"},
      {"huge png", pngHeader(5000, 4000), "is 5000x4000, larger than the limit of 4096x4096"},
      {"absurd png", pngHeader(40000, 40000), "has no readable size"},
      {"empty png", pngHeader(0, 0), "has no readable size"},
      {"jpeg junk", "\xff\xd8\xff\xe0 not really", "has no readable size"},
      {"nothing", "", "is not a PNG or JPEG picture"},
      // A 32x32 header, then pixel data claimed 700 MB long in a reply of a few bytes.
      {"long chunk", pngHeader(32, 32) + std::string("\x2a\x00\x00\x00IDATx", 9), "a chunk runs past the end"},
      {"inflate bomb", pngHeader(32, 32) + idatChunk(compressed(std::string(10u << 20, '\0'))),
       "inflates past the size its header gives"},
  };
  for (const Case& c : cases) {
    Log& log = logger();
    // Cleared for each case, so a line left by an earlier picture cannot satisfy this one.
    log.clear();
    const DecodedImage d = decodeWebTexture(c.bytes, "https://img.example/x");
    EXPECT_FALSE(d.ok()) << c.what;
    auto t = d.texture;
    ASSERT_TRUE(t) << c.what;
    EXPECT_EQ(t->width(), 8) << c.what;
    EXPECT_EQ(t->height(), 8) << c.what;
    EXPECT_TRUE(log.contains(c.log)) << c.what;
  }
  // The limit is a setting; a picture within it decodes.
  std::string png = pngBytes();
  EXPECT_EQ(decodeWebTexture(png, "https://img.example/ok").texture->width(), 4);
  // The picture is 4x2, so only its width passes the limit, and one side is enough to get the 8x8
  // placeholder.
  setWebImageLimit(3, 3);
  EXPECT_EQ(decodeWebTexture(png, "https://img.example/wide").texture->width(), 8);
  // The limit outlives this test, and other checks name 4096x4096 in their expected text, so it is
  // put back.
  setWebImageLimit(4096, 4096);
}

TEST(Pictures, TheGamesOwnFilesAreRefusedByTheirHeaderPastTheLimit) {
  // 34 bytes of TGA claiming 23000 x 23000 (2 GB of pixels), a PNG header of 16000 x 16000 with
  // a few rows behind it, a small PNG whose pixels inflate past its size: none is decoded, from
  // an asset, a doodle or a level picture alike, and each says why.
  std::string tga(18, '\0');
  tga[2] = 2;
  // Low byte first again: d8 59 is 0x59d8, or 23000.
  tga[12] = '\xd8', tga[13] = '\x59', tga[14] = '\xd8', tga[15] = '\x59', tga[16] = 32;
  tga += std::string(16, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  // Unlike a web reply, a TGA file is not refused for its format here, so it is the size check
  // that stops it. The PNG bomb carries one row: a filter byte and 16000 pixels of four bytes,
  // 64001 in all.
  const Case cases[] = {
      {"tga bomb", tga, "it is 23000x23000, larger than the limit of 4096x4096"},
      {"png bomb", pngHeader(16000, 16000) + idatChunk(compressed(std::string(16000 * 4 + 1, '\0'))),
       "it is 16000x16000, larger than the limit of 4096x4096"},
      {"inflate bomb", pngHeader(32, 32) + idatChunk(compressed(std::string(10u << 20, '\0'))),
       "inflates past the size its header gives"},
      {"not a picture", "hello", "it has no readable size"},
  };
  const std::string dir = test::scratchDir("picture-files");
  Engine e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture t;
    std::string why;
    EXPECT_FALSE(t.loadImage(c.bytes, &why));
    EXPECT_TRUE(t.empty());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    // The name ends in .png in every case, the TGA one included, so the reason has to come from
    // the content and not from the extension.
    const std::string file = dir + "/bomb.png";
    ASSERT_TRUE(Resources::writeFile(file, c.bytes));
    e.log().clear();
    // A file of the game's own that cannot be used gives no texture at all, where a web reply
    // gives the placeholder.
    EXPECT_FALSE(Texture::fromFile(file)) << "a failure the reader can check";
    // Reuses the reason loadImage() gave for the same bytes, so loading from memory and from a
    // file must agree word for word.
    EXPECT_TRUE(e.log().contains("image " + file + " is not used: " + why));
  }
  // A picture within the limit still decodes.
  Texture ok;
  EXPECT_TRUE(ok.loadImage(pngBytes()));
  EXPECT_EQ(ok.width(), 4);
}
