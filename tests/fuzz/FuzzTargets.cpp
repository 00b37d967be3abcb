/*
 * Feeds arbitrary bytes to the readers of outside data and stops the process when a result breaks
 * a rule. Each target in the table pairs a function with seed paths: seedInputs loads those files,
 * mutations derives damaged variants, and the function takes one input at a time. Some targets
 * only need the reader to return, while others check what came back and call abort on a violation.
 * Targets that read through the resource system share one engine and scratch folder, so they write
 * their file first and then load it.
 */
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/LocalizationJSONParser.h"
#include "core/LocalizationManager.h"
#include "editor/LevelText.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "ui/ScoreRows.h"
#include "ui/Survey_Questions.h"
#include "ui/TextArt.h"
#include "ui/TovikaPicture.h"
#include "ui/WebToAscii.h"

namespace fs = std::filesystem;

namespace tv::fuzz {

namespace {

std::string asText(const uint8_t* d, size_t n) { return std::string(reinterpret_cast<const char*>(d), n); }

// A headless engine whose asset folder is a scratch folder the targets write their input into;
// made once per process (an engine per input would cost more than the reader under test).
struct World {
  std::string dir;
  std::unique_ptr<Engine> engine;
  // mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-terminated buffer instead of
  // the const string. When it fails, the folder takes a fixed name. The folders and options must
  // be ready before the engine is built on them.
  World() {
    std::string base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string tmpl = base + "/tovika-fuzz-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    dir = mkdtemp(buf.data()) ? std::string(buf.data()) : base + "/tovika-fuzz";
    fs::create_directories(dir + "/templates");
    fs::create_directories(dir + "/scenes");
    fs::create_directories(dir + "/Localization");
    fs::create_directories(dir + "/data");
    EngineOptions o;
    o.assetDir = dir;
    o.dataDir = dir + "/data";
    engine = std::make_unique<Engine>(o);
  }
  // The engine goes first, while its asset and data folders still exist. The error code overload
  // keeps a failed removal from throwing out of a destructor.
  ~World() {
    engine.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Call this at the start of a target, even when the result is not needed: the localization
  // lookups take no engine argument. Clearing the log stops lines from piling up over many inputs
  // in one process.
  Engine& e() {
    engine->makeCurrent();
    engine->log().clear();
    return *engine;
  }
  void write(const std::string& rel, const std::string& bytes) { Resources::writeFile(dir + "/" + rel, bytes); }
};

// Built on first use, so targets that need no engine do not pay for one, and destroyed at normal
// exit, which removes the scratch folder.
World& world() {
  static World w;
  return w;
}

// The global log (pictures, sounds, lookups without an engine) keeps quiet too.
[[maybe_unused]] const bool kQuiet = [] {
  logger().setEcho(false);
  return true;
}();

// A log that keeps its lines and prints nothing (a printed line per input would be the cost).
struct QuietLog : Log {
  QuietLog() { setEcho(false); }
};

// Nothing is asserted here: the target passes whenever the reader returns, whatever it made of the
// text.
void input(const uint8_t* d, size_t n) {
  QuietLog log;
  InputScript script;
  script.loadText(asText(d, n), log, "fuzz");
}

void table(const uint8_t* d, size_t n, const std::string& file, LocalizationJSONParser::Content content) {
  World& w = world();
  Engine& e = w.e();
  w.write(file, asText(d, n));
  // The same file name is rewritten for each input, so without this a lookup could be answered
  // from the previous input's table.
  e.resources().clearCache();
  int rows = LocalizationJSONParser::RowCount(content);
  // The rows probe both edges: for a table of 10 they are 0, 1, 9, 10 and -1, the last two out of
  // range. An empty table gives 0, 1, -1, 0 and -1, so each lookup must cope with a missing row.
  for (int row : {0, 1, rows - 1, rows, -1})
    for (const char* lang : {"en", "tr", "ar", "zz"}) LocalizationJSONParser::Return_LocalizedText(content, row, lang);
}

void localizationUi(const uint8_t* d, size_t n) {
  table(d, n, std::string(LocalizationJSONParser::kUiTable) + ".json", LocalizationJSONParser::UI);
}
void localizationStory(const uint8_t* d, size_t n) {
  table(d, n, std::string(LocalizationJSONParser::kStoryTable) + ".json", LocalizationJSONParser::Story);
}
void localizationWords(const uint8_t* d, size_t n) {
  World& w = world();
  // Called only to make the engine current and empty its log.
  w.e();
  w.write(std::string(LocalizationManager::kWordTable) + ".csv", asText(d, n));
  w.engine->resources().clearCache();
  for (int row : {-1, 0, 1, 2, 40})
    for (const char* lang : {"en", "tr", "zz"}) LocalizationManager::LocalizeWord_ByInt(lang, row);
  LocalizationManager::LocalizeWord_ByWord("en", "Level");
  LocalizationManager::Return_WordRowNumber("Level");
}

void levelText(const uint8_t* d, size_t n) {
  // The checks live in levelTextFault, outside the anonymous namespace, which returns a
  // description; here a description becomes a crash, printed first because abort explains nothing.
  const std::string fault = levelTextFault(asText(d, n));
  if (!fault.empty()) {
    std::fprintf(stderr, "level_text: %s\n", fault.c_str());
    std::abort();
  }
}

void settings(const uint8_t* d, size_t n) {
  // Read once per process, with an empty object if the file cannot be read. The base stays fixed
  // while the input varies as the second text.
  static const std::string base = Resources::readFile(TOVIKA_SOURCE_DIR "/assets/settings.json").value_or("{}");
  QuietLog log;
  Settings s;
  s.loadText(base, asText(d, n), log);
  s.url("scoreServer", "/php/?info=yes");
  s.getNumber("web.timeoutSeconds", 20);
  s.getString("values.scoreWord");
  s.getBool("a.b.c");
}

void terminalCounter(const uint8_t* d, size_t n) {
  int level = 0;
  format::parseInt(format::trim(asText(d, n)), level);
}

// A scene, then templates, each after a line "#template <name>".
void scene(const uint8_t* d, size_t n) {
  World& w = world();
  Engine& e = w.e();
  std::string text = asText(d, n);
  std::string sceneText = text;
  size_t at = text.find("\n#template ");
  // Without a marker the whole input is the scene. The marker includes its leading line feed, so
  // one at the very first byte counts as scene text.
  if (at != std::string::npos) sceneText = text.substr(0, at);
  std::error_code ec;
  // Templates left by an earlier input would make this result depend on it, and a failure could
  // then not be repeated from one input alone.
  fs::remove_all(w.dir + "/templates", ec);
  fs::create_directories(w.dir + "/templates", ec);
  while (at != std::string::npos) {
    // The marker is 11 bytes long, line feed and trailing space included. In "{}\n#template
    // box\n[]" it is found at 2, the name starts at 13, the line ends at 16 and the body starts at
    // 17. A name that runs to the end of the input gets an empty body.
    size_t nameStart = at + 11;
    size_t lineEnd = text.find('\n', nameStart);
    std::string name = text.substr(nameStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - nameStart);
    size_t next = lineEnd == std::string::npos ? std::string::npos : text.find("\n#template ", lineEnd);
    std::string body =
        lineEnd == std::string::npos
            ? ""
            : text.substr(lineEnd + 1, next == std::string::npos ? std::string::npos : next - lineEnd - 1);
    // The name comes from the input and becomes a path, so slashes and dots must not pass: they
    // could lead the write out of the templates folder. A section with another name is skipped and
    // the loop goes on. The cast matters because isalnum is undefined for negative char values.
    bool plain = !name.empty() && name.size() < 40 && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c));
    });
    if (plain) w.write("templates/" + name + ".json", body);
    at = next;
  }
  w.write("scenes/fuzz.json", sceneText);
  // The list is fixed and holds one scene, so index 0 below is the input just written.
  w.write("build.json", R"({"scenes":[{"name":"fuzz","file":"scenes/fuzz.json"}]})");
  SceneManager scenes(e);
  scenes.loadBuildList();
  scenes.loadScene(0);
  scenes.unloadAllNow();
}

void textLayout(const uint8_t* d, size_t n) {
  // The library and its font are kept for the whole process, so only the layout is repeated for
  // each input. Wrapping within a finite width makes the line breaking run too.
  static FontLibrary fonts;
  static std::shared_ptr<Font> font = fonts.defaultFont();
  TextSettings s;
  s.fontSize = 18;
  s.extents = {240, 120};
  s.horizontalOverflow = HorizontalWrapMode::Wrap;
  layoutText(*font, asText(d, n), s);
}

void webTexture(const uint8_t* d, size_t n) { decodeWebTexture(asText(d, n), "https://images.example/fuzz.png"); }

// A picture file of the game's own (an asset, a doodle, a level picture): decoded only when its
// header claims no more than the file limit.
void imageFile(const uint8_t* d, size_t n) {
  Texture t;
  std::string why;
  const bool ok = t.loadImage(asText(d, n), &why);
  // Success must come with an empty reason and a filled texture, failure with a reason and an
  // empty texture. A mix of the two would mislead a caller that looks at only one of them.
  if (ok != why.empty() || ok == t.empty()) std::abort();
  if (t.width() > kMaxFileImageSide || t.height() > kMaxFileImageSide) std::abort();
}

void webAudio(const uint8_t* d, size_t n) { decodeWebAudioClip(asText(d, n), "https://sounds.example/fuzz.wav"); }

// A host base from the player's settings, joined with a path and made ready for the wire: what
// comes out is empty or an address whose path cannot land in the query, with nothing unencoded.
void webAddress(const uint8_t* d, size_t n) {
  QuietLog log;
  Settings s;
  nlohmann::json j = {{"hosts", {{"h", asText(d, n)}}}};
  // The default dump throws on invalid UTF-8. With the replace handler raw bytes become
  // replacement characters, so the input stays one well-formed string value.
  s.loadText(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "", log);
  std::string url = web::encodeAddress(s.url("h", "/php/?name=" + web::escape(asText(d, n))));
  if (url.empty()) return;
  // Rejects control characters, the space, DELETE and every byte beyond ASCII.
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) std::abort();
  std::string base = s.host("h");
  // A "?" or "#" in the base would push the joined path into the query or fragment, and an "@"
  // would turn what stands before it into user information, changing the host.
  if (base.find_first_of("?#@") != std::string::npos) std::abort();
}

// Score-server replies: the top five (on no rows) and the rank text.
void scoreReplies(const uint8_t* d, size_t n) {
  const std::string t = asText(d, n);
  scoreboard::parseTopFive(t, {}, {});
  const std::string r = scoreboard::rankText(t);
  // Just three shapes may reach the screen: the two fixed texts or something starting with "#". An
  // empty string fails as well.
  if (r != "---" && r != ">9999" && r.rfind('#', 0) != 0) std::abort();
}

// A survey result: shares that add up to 100 with a bar fill in 0..1, or none.
void surveyReply(const uint8_t* d, size_t n) {
  float r = 0;
  int p1 = 0, p2 = 0;
  if (!Survey_Questions::Shares(asText(d, n), r, p1, p2)) return;
  // The sum catches shares rounded separately: 33.5 and 66.5 would both round up, to 34 and 67,
  // making 101. With neither below zero, a sum of 100 also keeps both at 100 or less.
  if (r < 0 || r > 1 || p1 + p2 != 100 || p1 < 0 || p2 < 0) std::abort();
}

// A picture from the maker's server: its name, its country and its text art.
void serverPicture(const uint8_t* d, size_t n) {
  std::shared_ptr<Texture> t = decodeWebTexture(asText(d, n), "https://maker.example/picture.png").texture;
  if (!t) std::abort();  // the placeholder at worst
  tovika_picture::ReadUserName(*t);
  const int c = tovika_picture::ReadCountryNumber(*t);
  if (c < -1) std::abort();
  textart::Convert(*t, 100, 13000);
}

// A picture search page: only web addresses, at most fifty.
void imageSearch(const uint8_t* d, size_t n) {
  const std::vector<std::string> urls = WebToAscii::ScrapeImageAddresses(asText(d, n));
  if (urls.size() > 50) std::abort();
  for (const std::string& u : urls)
    if (format::toLower(u).rfind("http", 0) != 0) std::abort();
}

}  // namespace

// Seeds are files or folders relative to the source folder. The list is static and const, so the
// pointers that find returns stay valid until the process ends.
const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"input", input, {"tests/fixtures/input", "tests/fixtures/play"}},
      {"localization_ui",
       localizationUi,
       {"assets/Localization/localization_json.json", "tests/fixtures/localization"}},
      {"localization_story", localizationStory, {"assets/Localization/story_json.json"}},
      {"localization_words", localizationWords, {"assets/tovika_localization.csv"}},
      {"settings", settings, {"assets/settings.json", "tests/fuzz/seeds/settings"}},
      {"terminal_counter", terminalCounter, {"tests/fuzz/seeds/terminal_counter"}},
      {"scene", scene, {"tests/fuzz/seeds/scene", "assets/scenes/loadingScreen.json", "tests/fixtures/core/scenes"}},
      {"text_layout", textLayout, {"tests/fuzz/seeds/text_layout"}},
      {"web_texture",
       webTexture,
       {"assets/sprites/loading/spinner.png", "assets/sprites/menu/wifi_off.png", "tests/fuzz/seeds/web_texture"}},
      {"web_audio", webAudio, {"assets/sounds/ui_click.wav", "assets/sounds/typing.wav"}},
      {"web_address", webAddress, {"tests/fuzz/seeds/web_address"}},
      {"level_text", levelText, {"tests/fuzz/seeds/level_text"}},
      {"score_replies", scoreReplies, {"tests/fuzz/seeds/score_replies"}},
      {"survey_reply", surveyReply, {"tests/fuzz/seeds/survey_reply"}},
      {"server_picture", serverPicture, {"assets/streaming/flags-mini/us.png", "tests/fuzz/seeds/web_texture"}},
      {"image_search", imageSearch, {"tests/fuzz/seeds/image_search"}},
      {"image_file",
       imageFile,
       {"assets/level_images/6.png", "assets/sprites/menu/wifi_off.png", "tests/fuzz/seeds/image_file"}},
  };
  return all;
}

// Returns the first broken rule, or an empty string when all hold.
std::string levelTextFault(const std::string& text) {
  LevelLayout level;
  // The parse result is ignored on purpose: damaged text may be reported, but the layout it leaves
  // must still obey the rules below.
  LevelText::Parse(text, level);
  for (const auto* list : {&level.obstacles, &level.terminals, &level.robots, &level.drones, &level.turrets}) {
    if (list->size() > LevelLayout::kMaxEntries) return "a list holds more entries than the grid has cells";
    for (const Vec3& p : *list)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "a position is not finite";
  }
  if (level.angles.size() != level.turrets.size()) return "the facings do not match the turrets";
  for (float a : level.angles)
    if (!std::isfinite(a)) return "a facing is not finite";
  // The input need not match its rewritten form, so the comparison starts from the first written
  // text. That text must parse without complaint and write back to identical bytes, or saving a
  // level repeatedly would keep changing it.
  const std::string once = LevelText::Write(level);
  LevelLayout again;
  if (!LevelText::Parse(once, again).Clean()) return "the written text does not read back cleanly";
  if (LevelText::Write(again) != once) return "writing what was read changes the bytes";
  return {};
}

const Target* find(const std::string& name) {
  for (auto& t : targets())
    if (name == t.name) return &t;
  return nullptr;
}

std::vector<std::string> seedInputs(const Target& t) {
  std::vector<std::string> out;
  auto add = [&](const fs::path& p) {
    // A seed that cannot be read is left out without a message.
    if (auto bytes = Resources::readFile(p.string())) out.push_back(*bytes);
  };
  for (auto& rel : t.seeds) {
    fs::path p = fs::path(TOVIKA_SOURCE_DIR) / rel;
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> files;
      for (auto& f : fs::recursive_directory_iterator(p, ec))
        if (f.is_regular_file()) files.push_back(f.path());
      // Directory order is unspecified, and mutations picks seeds by index, so sorting keeps a
      // given random seed tied to the same files.
      std::sort(files.begin(), files.end());
      for (auto& f : files) add(f);
    } else {
      add(p);
    }
  }
  return out;
}

// Makes count inputs, each a copy of one seed with 1 to 8 edits applied on top of each other. The
// random seed drives the choices, so adding, removing or reordering a draw changes the inputs that
// follow.
std::vector<std::string> mutations(const std::vector<std::string>& seeds, int count, uint64_t seed) {
  std::vector<std::string> out;
  // With no seeds pick would return 0, which indexes past the end of an empty list.
  if (seeds.empty()) return out;
  Random rng(seed);
  // The result indexes containers directly, so it has to stay below n.
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(rng.range(0, static_cast<int>(n))); };
  for (int i = 0; i < count; ++i) {
    std::string s = seeds[pick(seeds.size())];
    int edits = 1 + static_cast<int>(pick(8));
    for (int k = 0; k < edits; ++k) {
      // The position may equal the size, so edits can happen at the very end and an empty string
      // still has one valid position.
      size_t at = pick(s.size() + 1);
      switch (pick(5)) {
        case 0:
          // Flips a single bit; at the end there is no byte to flip and the edit does nothing.
          if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << pick(8)));
          break;
        case 1:
          s.erase(at, pick(16));
          break;
        case 2:
          // Repeats one character 1 to 64 times, which tries deep nesting with brackets and long
          // digit runs. The literal has 11 characters, so index 11 picks its terminating NUL.
          s.insert(at, std::string(1 + pick(64), "[{<\"\\0-9e~\xff"[pick(12)]));
          break;
        case 3: {
          const std::string& other = seeds[pick(seeds.size())];
          size_t from = pick(other.size() + 1);
          // Splices in up to 255 bytes of a seed, possibly the same one; substr shortens the piece
          // at the seed's end.
          s.insert(at, other.substr(from, pick(256)));
          break;
        }
        default:
          // Cuts the text off here. The position is never beyond the size, so this cannot pad the
          // string.
          s.resize(at);
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace tv::fuzz
