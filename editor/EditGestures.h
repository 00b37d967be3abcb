#pragma once
// The editor grid's pointer rules, kept apart from the objects so they can be checked frame by
// frame: a two-finger pinch zooms and a two-finger drag pans, the first six frames of a gesture
// only measure; one pointer edits only inside the band between 13 % and 86 % of the screen's
// height and only after six single-pointer frames, so the end of a pinch never paints. On the
// desktop the wheel zooms like a pinch and a middle-button drag pans like two fingers.
#include "engine/core/Math.h"

class EditGestures {
 public:
  static constexpr float kBandLow = 0.13f, kBandHigh = 0.86f;
  static constexpr int kLockFrames = 5;  // counters must exceed this
  static constexpr float kMaxSpeed = 0.25f;
  static constexpr float kZoomPerSpeed = -20;  // fingers apart zoom in
  static constexpr float kPanPerFraction = 25;
  static constexpr float kWheelToSpeed = 0.05f;  // one wheel notch: a pinch of 0.05
  static constexpr float kMinOrtho = 3, kMaxOrtho = 18;

  // One frame of pointer facts, positions as fractions of the screen's width and height.
  struct Frame {
    int touches = 0;
    tv::Vec2 touch0{0}, touch1{0};
    bool desktop = false;  // the single-pointer rules run every frame
    tv::Vec2 pointer{0};   // the one touch, or the mouse
    float wheel = 0;       // desktop wheel, notches this frame (+ away from the user)
    bool panHeld = false;  // desktop middle button
  };
  struct Result {
    float orthoDelta = 0;
    tv::Vec3 cameraMove{0};
    bool edit = false;  // the single pointer may edit this frame
  };

  tv::Vec2 touch0{0}, touch1{0};
  float prevTouchDistance = 0, currentTouchDistance = 0, speed = 0;
  tv::Vec2 currentMidpoint{0}, prevMidpoint{0};
  int multitouch_frameCount = 0, singletouch_frameCount = 0;

  Result Step(const Frame& f);
  static float ClampOrtho(float size) { return tv::math::clamp(size, kMinOrtho, kMaxOrtho); }

 private:
  // Zoom or pan from one measured frame of a gesture.
  Result move(float distanceChange, tv::Vec2 midpointChange) const;
  bool panning_ = false;
  tv::Vec2 panFrom_{0};
};
