/*
 * Feeds scripted events to Input and checks what the game-facing calls report frame by frame,
 * ending with a replay of the whole program. World pairs an engine with its Input: a test queues
 * events on script() under a frame number, runTo advances to that frame, and the state is read
 * before the next one. Down, up and the Began and Ended phases last one frame, so a check is tied
 * to the frame it follows. runTo cannot go back, so frames must be asked for in rising order. The
 * InputScript tests cover the text form of the same events.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "support/Paths.h"

using namespace tv;

namespace {

// A fixed step makes the smoothing predictable: at 3 units a second, one frame moves an axis by
// 3/60 = 0.05.
constexpr float kDt = 1.0f / 60.0f;

// engine must stay declared before input, because members are initialised in that order and
// install needs a finished engine.
struct World {
  Engine engine;
  Input* input;
  World() : input(Input::install(engine)) {}
  // Runs frames until the engine's frame count reaches n.
  void runTo(uint64_t n) {
    while (engine.time().frameCount() < n) engine.frame(kDt);
  }
  void step() { engine.frame(kDt); }
};

}  // namespace

TEST(Input, ScriptedEventsReachTheApiInTheirOwnFrame) {
  World w;
  auto& s = w.input->script();
  s.key(5, "Left", true);
  s.touch(6, 0, TouchPhase::Began, 640, 360);
  s.axis(7, "Horizontal", 0.5f);
  s.padButton(8, 7, true);

  // Frame 4 is the last one before the first event, so nothing may show yet.
  w.runTo(4);
  EXPECT_FALSE(w.input->getKey("left"));
  EXPECT_EQ(w.input->touchCount(), 0);

  w.runTo(5);
  EXPECT_TRUE(w.input->getKeyDown("left"));
  // Key names match in any case: the event was queued as "Left" and is read here as "left" and
  // "LEFT".
  EXPECT_TRUE(w.input->getKey("LEFT"));
  EXPECT_FLOAT_EQ(w.input->getAxisRaw("Horizontal"), -1.0f);

  w.runTo(6);
  EXPECT_FALSE(w.input->getKeyDown("left")) << "down lasts one frame";
  EXPECT_TRUE(w.input->getKey("left"));
  ASSERT_EQ(w.input->touchCount(), 1);
  EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(w.input->touch(0).position, Vec2(640, 360));

  // Events can still be queued while frames are running, as long as their frame lies ahead; the
  // current one is 6.
  w.input->script().key(7, "left", false);
  w.runTo(7);
  EXPECT_TRUE(w.input->getKeyUp("left"));
  // The left key went up in this same frame, so its -1 no longer counts and the scripted 0.5 is
  // what remains.
  EXPECT_FLOAT_EQ(w.input->getAxisRaw("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(w.input->getAxis("Horizontal"), 0.5f) << "a scripted axis is a stick: no smoothing";

  w.runTo(8);
  EXPECT_TRUE(w.input->getJoystickButtonDown(7));
  EXPECT_TRUE(w.input->getJoystickButton(7));
  // A pad button can also be read as a key, under its joystick name.
  EXPECT_TRUE(w.input->getKey("joystick button 7"));
  EXPECT_TRUE(w.input->anyKeyDown());
  w.step();
  EXPECT_FALSE(w.input->getJoystickButtonDown(7));
  EXPECT_TRUE(w.input->getJoystickButton(7));
}

TEST(Input, TouchesGoThroughTheirPhasesAndShowEachForAFrame) {
  World w;
  auto& s = w.input->script();
  s.touch(1, 0, TouchPhase::Began, 100, 100);
  s.touch(3, 0, TouchPhase::Moved, 110, 95);
  s.touch(3, 0, TouchPhase::Moved, 120, 90);  // two moves in one frame add up
  s.touch(5, 0, TouchPhase::Ended, 120, 90);
  // A tap that begins and ends within one frame still shows Began, then Ended.
  s.touch(8, 1, TouchPhase::Began, 50, 50);
  s.touch(8, 1, TouchPhase::Ended, 50, 50);

  w.runTo(1);
  EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Began);
  w.runTo(2);
  // A finger that is down and has no event in a frame reports Stationary.
  EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Stationary);
  w.runTo(3);
  EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Moved);
  // From (100, 100) through (110, 95) to (120, 90) is (10, -5) twice, so the frame's delta is (20,
  // -10).
  EXPECT_EQ(w.input->touch(0).deltaPosition, Vec2(20, -10));
  w.runTo(4);
  EXPECT_EQ(w.input->touch(0).deltaPosition, Vec2(0, 0));
  w.runTo(5);
  EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Ended);
  w.runTo(6);
  EXPECT_EQ(w.input->touchCount(), 0);

  w.runTo(8);
  ASSERT_EQ(w.input->touchCount(), 1);
  EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Began);
  // The Ended event was queued for frame 8 but is held until 9, so code that polls once a frame
  // sees both phases. The touch is then gone in 10.
  w.runTo(9);
  ASSERT_EQ(w.input->touchCount(), 1);
  EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Ended);
  w.runTo(10);
  EXPECT_EQ(w.input->touchCount(), 0);
  // An out-of-range index is a default touch and a log line, not a crash.
  EXPECT_EQ(w.input->touch(3).fingerId, 0);
  EXPECT_TRUE(w.engine.log().contains("out of range"));
}

TEST(Input, MouseAndFirstFingerStandInForEachOtherUnlessSwitchedOff) {
  // The same script runs with sharing on and off, so the second pass shows that mouse and touch
  // then stay apart.
  for (bool share : {true, false}) {
    World w;
    // Set before the first frame runs, so the whole script plays under one setting.
    w.input->simulateMouseWithTouches = share;
    auto& s = w.input->script();
    s.mouseMove(1, 300, 200);
    s.mouseButton(2, 0, true);
    s.mouseMove(3, 310, 200);
    s.mouseButton(4, 0, false);
    w.runTo(2);
    EXPECT_TRUE(w.input->getMouseButtonDown(0));
    ASSERT_EQ(w.input->touchCount(), share ? 1 : 0) << share;
    if (share) {
      EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Began);
      EXPECT_EQ(w.input->touch(0).position, Vec2(300, 200));
    }
    w.runTo(3);
    if (share) {
      EXPECT_EQ(w.input->touch(0).deltaPosition, Vec2(10, 0));
    }
    w.runTo(4);
    if (share) {
      EXPECT_EQ(w.input->touch(0).phase, TouchPhase::Ended);
    }
    w.runTo(5);
    EXPECT_EQ(w.input->touchCount(), 0);

    // A finger plays mouse button 0 and moves the pointer.
    s.touch(6, 0, TouchPhase::Began, 40, 30);
    s.touch(7, 0, TouchPhase::Ended, 40, 30);
    w.runTo(6);
    EXPECT_EQ(w.input->getMouseButtonDown(0), share);
    // Fire1 is bound to mouse button 0, so it follows the finger only when the finger plays that
    // button.
    EXPECT_EQ(w.input->getButtonDown("Fire1"), share);
    // The finger's mouse press must not be turned back into a touch, which would make two.
    EXPECT_EQ(w.input->touchCount(), 1) << "the finger is not counted twice";
    if (share) {
      EXPECT_EQ(w.input->mousePosition(), Vec2(40, 30));
    }
    w.runTo(7);
    EXPECT_EQ(w.input->getMouseButtonUp(0), share);
  }
}

TEST(Input, TheRightButtonHeldIsTwoFingersThatMoveTogetherAndPlayNoButton) {
  World w;
  auto& s = w.input->script();
  s.mouseMove(1, 300, 200);
  s.mouseButton(2, 1, true);
  s.mouseMove(3, 320, 210);
  s.mouseButton(4, 0, true);  // the left one joins: a third finger
  s.mouseButton(5, 1, false);
  w.runTo(2);
  // One button yields two touches at the same spot, told apart only by their finger ids.
  ASSERT_EQ(w.input->touchCount(), 2);
  EXPECT_FALSE(w.input->getMouseButton(0)) << "the right button's fingers play no left button";
  EXPECT_NE(w.input->touch(0).fingerId, w.input->touch(1).fingerId);
  w.runTo(3);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(w.input->touch(i).position, Vec2(320, 210));
  EXPECT_EQ(glm::length(w.input->touch(0).position - w.input->touch(1).position), 0) << "no pinch";
  w.runTo(4);
  // The right button's two fingers plus the left button's one make three.
  EXPECT_EQ(w.input->touchCount(), 3);
  // The right button goes up in frame 5, where its fingers still show as Ended, so the count drops
  // from 3 to 1 only in frame 6.
  w.runTo(6);
  ASSERT_EQ(w.input->touchCount(), 1) << "the right button's two end, the left one's stays";
  EXPECT_TRUE(w.input->touch(0).fromMouse);
}

TEST(Input, KeyAxesSmoothWhileRawAxesSnap) {
  World w;
  auto& s = w.input->script();
  s.key(1, "d", true);
  s.key(31, "d", false);
  // Release and opposite press fall in the same frame, so the axis turns straight from full right
  // to left.
  s.key(31, "left", true);
  w.runTo(1);
  EXPECT_FLOAT_EQ(w.input->getAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(w.input->getAxis("Horizontal"), 3.0f * kDt, 1e-5f);
  // At 0.05 a frame the axis reaches 1 after 20 frames; by frame 30 it must be held there and not
  // have grown to 1.5.
  w.runTo(30);
  EXPECT_FLOAT_EQ(w.input->getAxis("Horizontal"), 1.0f);
  // The value drops from 1 to 0 and then takes one step, giving -0.05; gliding would have given 1
  // - 0.05 = 0.95.
  w.runTo(31);
  // A reversal snaps through zero rather than gliding across it.
  EXPECT_NEAR(w.input->getAxis("Horizontal"), -3.0f * kDt, 1e-5f);
  EXPECT_FLOAT_EQ(w.input->getAxisRaw("Horizontal"), -1.0f);
  s.key(40, "left", false);
  w.runTo(40);
  // The key was held for frames 31 to 39, nine steps of 0.05, so the axis had reached only about
  // -0.45 when released. Going back toward 0 therefore means rising.
  float before = w.input->getAxis("Horizontal");
  w.step();
  EXPECT_GT(w.input->getAxis("Horizontal"), before) << "gravity returns it toward 0";
  w.runTo(80);
  EXPECT_FLOAT_EQ(w.input->getAxis("Horizontal"), 0.0f);
  // Unknown names give 0 with one log line.
  EXPECT_FLOAT_EQ(w.input->getAxis("Nope"), 0.0f);
  EXPECT_FLOAT_EQ(w.input->getAxis("Nope"), 0.0f);
  // Two reads of the unknown axis leave one line, so a game asking every frame does not flood the
  // log.
  EXPECT_EQ(w.engine.log().count("no axis named \"Nope\""), 1);
}

TEST(Input, VirtualButtonsAndPadAxesFollowTheirBindings) {
  // A row is one binding of a virtual button: key names the key in Key rows, while index picks the
  // mouse or pad button in the others.
  struct Case {
    const char* button;
    InputEvent::Kind kind;
    std::string key;
    int index;
  };
  const Case cases[] = {
      {"Fire1", InputEvent::Kind::Key, "left ctrl", 0}, {"Fire1", InputEvent::Kind::MouseButton, "", 0},
      {"Fire1", InputEvent::Kind::PadButton, "", 0},    {"Fire3", InputEvent::Kind::Key, "left shift", 0},
      {"Fire3", InputEvent::Kind::MouseButton, "", 2},  {"Fire3", InputEvent::Kind::PadButton, "", 2},
  };
  for (const auto& c : cases) {
    World w;
    w.input->simulateMouseWithTouches = false;
    InputEvent e;
    e.kind = c.kind;
    e.name = c.key;
    e.index = c.index;
    e.down = true;
    w.input->script().push(1, e);
    // A new World stands at frame 0, so one step reaches frame 1, where the event was queued.
    w.step();
    EXPECT_TRUE(w.input->getButtonDown(c.button)) << c.button << " " << c.key << c.index;
    EXPECT_TRUE(w.input->getButton(c.button)) << c.button;
    // The other button must stay up, which catches a binding attached to the wrong name.
    EXPECT_FALSE(w.input->getButton(std::string(c.button) == "Fire1" ? "Fire3" : "Fire1")) << c.button;
  }
  // The d-pad is an axis pair too.
  World w;
  w.input->script().padButton(1, 14, true);  // right
  w.input->script().padButton(1, 11, true);  // up
  w.step();
  EXPECT_FLOAT_EQ(w.input->getAxisRaw("DPadX"), 1.0f);
  EXPECT_FLOAT_EQ(w.input->getAxisRaw("DPadY"), 1.0f);
  EXPECT_TRUE(w.input->getJoystickNames().empty()) << "buttons alone connect no pad";
  w.input->script().padConnect(2, "Scripted Pad");
  w.step();
  EXPECT_EQ(w.input->getJoystickNames(), std::vector<std::string>{"Scripted Pad"});
}

TEST(InputScript, ParsesEachEventAndSkipsMalformedLinesWithTheirNumber) {
  // Pairs a script line with the frame and kind it must parse to.
  struct Good {
    const char* line;
    uint64_t frame;
    InputEvent::Kind kind;
  };
  for (auto g :
       {Good{"12 key down left", 12, InputEvent::Kind::Key}, Good{"14 key up left shift", 14, InputEvent::Kind::Key},
        Good{"30 touch 0 began 640 360", 30, InputEvent::Kind::Touch},
        Good{"35 touch 0 ended", 35, InputEvent::Kind::Touch}, Good{"31 axis Horizontal 1", 31, InputEvent::Kind::Axis},
        Good{"40 button 7 down", 40, InputEvent::Kind::PadButton},
        Good{"41 pad connect Wireless Pad", 41, InputEvent::Kind::PadConnect},
        Good{"20 mouse down 0", 20, InputEvent::Kind::MouseButton},
        Good{"21 mouse move 1.5 2", 21, InputEvent::Kind::MouseMove},
        Good{"50 text hello world", 50, InputEvent::Kind::Text}}) {
    uint64_t frame = 0;
    InputEvent e;
    std::string err;
    // The results come back through frame, e and err, so the error text can be printed when a line
    // is refused.
    ASSERT_TRUE(InputScript::parseLine(g.line, frame, e, err)) << g.line << ": " << err;
    EXPECT_EQ(frame, g.frame) << g.line;
    EXPECT_EQ(e.kind, g.kind) << g.line;
  }
  uint64_t frame = 0;
  InputEvent e;
  std::string err;
  ASSERT_TRUE(InputScript::parseLine("14 key up Left Shift", frame, e, err));
  // Key names are lowercased and keep their inner space, so "left shift" stays one name.
  EXPECT_EQ(e.name, "left shift");
  EXPECT_FALSE(e.down);
  ASSERT_TRUE(InputScript::parseLine("50 text hello world", frame, e, err));
  // Text events take the rest of the line after the keyword, spaces included.
  EXPECT_EQ(e.name, "hello world");

  Log log;
  log.setEcho(false);
  InputScript s;
  int added = s.loadText(
      "# a comment\n"
      "\n"
      "1 key down a\n"
      "x key down a\n"           // 4: no frame
      "2 touch 0 began 640\n"    // 5: half a position
      "3 button 20 down\n"       // 6: no such pad button
      "4 axis Horizontal nan\n"  // 7: not a number
      "5 wiggle\n"               // 8: unknown event
      "6 touch 0 moved\n"        // 9: a move needs a position
      "7 button 3 up\n",
      log, "t");
  EXPECT_EQ(added, 2);
  for (int line : {4, 5, 6, 7, 8, 9}) EXPECT_TRUE(log.contains("t line " + std::to_string(line) + ":")) << line;
  EXPECT_FALSE(log.contains("line 1:"));
  EXPECT_FALSE(log.contains("line 3:"));
}

TEST(InputScript, BadEventsAtRunTimeAreLoggedAndIgnored) {
  World w;
  auto& s = w.input->script();
  s.touch(1, 4, TouchPhase::Moved, 1, 1);  // never began
  s.axis(1, "Sideways", 1);                // no such axis
  s.touch(2, 0, TouchPhase::Began, 5, 5);
  s.touch(3, 0, TouchPhase::Began, 6, 6);  // already down
  w.runTo(3);
  EXPECT_EQ(w.input->touchCount(), 1);
  // The second Began at (6, 6) is dropped whole, so the finger keeps its first position.
  EXPECT_EQ(w.input->touch(0).position, Vec2(5, 5));
  EXPECT_TRUE(w.engine.log().contains("touch 4 moved without a touch down"));
  EXPECT_TRUE(w.engine.log().contains("no axis \"Sideways\""));
  EXPECT_TRUE(w.engine.log().contains("began while already down"));
}

// The whole program replays a script headless; two runs with one seed give the same output.
TEST(InputReplay, TheGameReplaysAScriptTheSameWayTwice) {
  namespace fs = std::filesystem;
  const fs::path exe = fs::path(TOVIKA_BIN_DIR) / "tovika";
  if (!fs::exists(exe)) GTEST_SKIP() << "the tovika program is not built";
  const fs::path dir = fs::path(tv::test::outPath("tovika-replay-" + std::to_string(::getpid())));
  fs::create_directories(dir);
  const fs::path script = fs::path(TOVIKA_FIXTURE_DIR) / "input" / "walk.txt";
  // Runs the program once and returns its exit status with everything it printed; 2>&1 folds
  // errors into the same file, so both streams are compared.
  auto run = [&](int n) {
    fs::path out = dir / ("out" + std::to_string(n) + ".txt");
    // Separate data folders keep the second run from starting with preferences saved by the first.
    fs::path data = dir / ("data" + std::to_string(n));
    // The command goes through a shell, so the paths are quoted in case they hold spaces.
    std::string cmd = "\"" + exe.string() + "\" --headless --frames 30 --seed 7 --input \"" + script.string() +
                      "\" --data-dir \"" + data.string() + "\" > \"" + out.string() + "\" 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    return std::make_pair(rc, ss.str());
  };
  auto [rc1, out1] = run(1);
  auto [rc2, out2] = run(2);
  EXPECT_EQ(rc1, 0) << out1;
  EXPECT_EQ(rc2, 0);
  EXPECT_NE(out1.find("input script"), std::string::npos) << out1;
  EXPECT_NE(out1.find("line 8: unknown event"), std::string::npos) << out1;
  // The script's 6 events must all fall within the 30 frames, leaving none unreached.
  EXPECT_NE(out1.find("input replay: 6 events applied by frame 30, 0 never reached"), std::string::npos) << out1;
  // The data folders differ by name only; the rest must match line for line.
  auto strip = [&](std::string s, int n) {
    std::string d = (dir / ("data" + std::to_string(n))).string();
    // Replaces every mention of the folder; the loop ends because the replacement does not contain
    // the path being searched for.
    for (size_t at; (at = s.find(d)) != std::string::npos;) s.replace(at, d.size(), "DATA");
    return s;
  };
  EXPECT_EQ(strip(out1, 1), strip(out2, 2));
  fs::remove_all(dir);
}
