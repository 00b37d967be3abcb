/*
 * Turns one frame of touch or mouse input into a zoom, a camera move or leave to edit. Two touches
 * pinch or pan; one touch or the desktop pointer edits. Those two branches reset each other's
 * frame counter, so switching gesture starts the wait afresh.
 */
#include "editor/EditGestures.h"

#include <cmath>

EditGestures::Result EditGestures::move(float distanceChange, tv::Vec2 midpointChange) const {
  Result r;
  const float s = tv::math::clamp(distanceChange, -kMaxSpeed, kMaxSpeed);
  // A distance change above 0.01 zooms and drops the midpoint's motion, so one frame never does
  // both.
  if (std::fabs(s) > 0.01f)
    r.orthoDelta = kZoomPerSpeed * s;
  else
    r.cameraMove = tv::Vec3(-kPanPerFraction * midpointChange.y, 0, kPanPerFraction * midpointChange.x);
  return r;
}

EditGestures::Result EditGestures::Step(const Frame& f) {
  Result r;
  if (f.touches >= 2) {
    singletouch_frameCount = 0;
    touch0 = f.touch0;
    touch1 = f.touch1;
    currentTouchDistance = glm::length(touch0 - touch1);
    currentMidpoint = (touch0 + touch1) * 0.5f;
    speed = tv::math::clamp(currentTouchDistance - prevTouchDistance, -kMaxSpeed, kMaxSpeed);
    // The previous distance and midpoint may still be zero when a pinch begins; waiting keeps that
    // jump off the camera.
    if (multitouch_frameCount > kLockFrames) r = move(speed, currentMidpoint - prevMidpoint);
    prevTouchDistance = currentTouchDistance;
    prevMidpoint = currentMidpoint;
    ++multitouch_frameCount;
    panning_ = false;
    return r;
  }
  if (f.touches == 1 || f.desktop) {
    multitouch_frameCount = 0;
    const float y = f.pointer.y;
    r.edit = y > kBandLow && y < kBandHigh && singletouch_frameCount > kLockFrames;
    touch0 = touch1 = tv::Vec2(0);
    prevTouchDistance = currentTouchDistance = speed = 0;
    currentMidpoint = prevMidpoint = tv::Vec2(0);
    ++singletouch_frameCount;
    if (f.desktop) {
      // The wheel is a pinch of its own; a middle drag pans as two fingers would, and never edits.
      if (f.wheel != 0) r.orthoDelta = kZoomPerSpeed * tv::math::clamp(f.wheel * kWheelToSpeed, -kMaxSpeed, kMaxSpeed);
      if (f.panHeld) {
        // The first held frame only stores the pointer, or the view would leap from where the last
        // drag ended.
        if (panning_)
          r.cameraMove =
              tv::Vec3(-kPanPerFraction * (f.pointer.y - panFrom_.y), 0, kPanPerFraction * (f.pointer.x - panFrom_.x));
        panFrom_ = f.pointer;
        panning_ = true;
        r.edit = false;
      } else {
        panning_ = false;
      }
    }
    return r;
  }
  multitouch_frameCount = 0;
  panning_ = false;
  return r;
}
