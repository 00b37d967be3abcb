#pragma once
// Lines through points, drawn as flat strips that face the camera; widths and colours blend
// from the first point to the last. Trails are lines that a moving object leaves behind.
#include <vector>

#include "engine/render/Renderer.h"

namespace tv {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool useWorldSpace = true;  // false: points are in this object's own coordinates
  // Added to every world-space point: a line that keeps its shape and only moves (a robot's
  // ring) moves by this alone instead of rewriting its points.
  Vec3 origin{0};
  bool loop = false;         // joins the last point back to the first
  bool tileTexture = false;  // texture repeats once per world unit instead of stretching

  RendererKind kind() const override { return RendererKind::Line; }

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int n);
  void setPosition(int index, const Vec3& p);  // out-of-range indices are ignored
  Vec3 getPosition(int index) const;           // zero when out of range
  void setPositions(const std::vector<Vec3>& points) { positions = points; }
  void setWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void setColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }
  // Points in world space, whatever `useWorldSpace` says.
  std::vector<Vec3> worldPoints() const;
  BoundingBox worldBounds() const override;
};

class TrailRenderer : public Renderer {
 public:
  float time = 5;           // seconds a point lives
  float startWidth = 0.1f;  // at the object
  float endWidth = 0;       // at the oldest point
  float widthMultiplier = 1;
  Color startColor = Color::white();
  Color endColor = Color(1, 1, 1, 0);
  float minVertexDistance = 0.1f;
  bool emitting = true;

  RendererKind kind() const override { return RendererKind::Trail; }

  void clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 getPosition(int index) const;
  // Points oldest first, with their age in seconds.
  struct Point {
    Vec3 position;
    float age;
  };
  const std::vector<Point>& points() const { return points_; }
  // One step of the trail's clock: ages the points, drops the dead, adds the object's position
  // when it moved far enough (the render service calls this each frame with scaled time).
  void advance(float dt);
  BoundingBox worldBounds() const override;

  void onEnable() override;

 private:
  std::vector<Point> points_;
};

}  // namespace tv
