#pragma once
// The vertex arithmetic of the mesh deformers, over plain arrays. The output arrays are resized
// to fit and otherwise reused, so a pass run every frame allocates nothing after the first.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace tv {
class Mesh;
}

namespace verts {

// Even-numbered vertices pushed by noise of their own coordinates times `amount`; odd ones stay.
void noiseScatter(const std::vector<tv::Vec3>& src, std::vector<tv::Vec3>& dst, float amount);
// The same from the noise of each vertex worked out once (scatterNoise): the modelled vertices
// never change, so neither does their noise.
void scatterNoise(const std::vector<tv::Vec3>& src, std::vector<tv::Vec3>& noise);
void noiseScatter(const std::vector<tv::Vec3>& src, const std::vector<tv::Vec3>& noise, std::vector<tv::Vec3>& dst,
                  float amount);

// Heights raised by a ring ripple about `centre`: y + sin(d * phase * 0.5) * amplitude.
void radialRipple(const std::vector<tv::Vec3>& src, std::vector<tv::Vec3>& dst, const tv::Vec3& centre, float phase,
                  float amplitude);

// Every vertex moved by (U(-m/2, m/2), -U(-m, m), U(-m/2, m/2)).
void jitter(std::vector<tv::Vec3>& v, float m, tv::Random& rng);
// Every vertex above `meltPoint` moved by (U(-m/2, m/2), -U(0, m), U(-m/2, m/2)).
void meltAbove(std::vector<tv::Vec3>& v, float meltPoint, float m, tv::Random& rng);
// Every vertex drawn toward the local origin by t.
void contract(std::vector<tv::Vec3>& v, float t);

// Every third vertex (index 0, 3, ...) swung along its own direction, the phase spread evenly
// over the index; the others keep their copy.
void pulseEveryThird(const std::vector<tv::Vec3>& src, std::vector<tv::Vec3>& dst, const std::vector<float>& magnitudes,
                     const std::vector<float>& midPointScale, const tv::Vec3& midPoint, float angle);

// Every `division`-th vertex scaled by clamp(P(counter, 0) * max, min, max).
void throb(const std::vector<tv::Vec3>& src, std::vector<tv::Vec3>& dst, const std::vector<float>& counters,
           int division, float min, float max);

// Line points through the vertices in order, each `repeat` times, some shaken by noise.
void wireFrame(const std::vector<tv::Vec3>& src, std::vector<tv::Vec3>& points, int repeat, float noiseChance,
               float noiseSize, float lineSize, tv::Random& rng);

// Gives the mesh the new positions and refits its bounds and normals.
void writeBack(tv::Mesh& mesh, const std::vector<tv::Vec3>& v);

// The object's own instance of its filter's mesh; null after one log line when there is none or
// it has no vertices.
tv::Mesh* ownMesh(tv::Component& who, const std::string& what);

// The avatar (tagged "Player") a deformer watches; null after one log line when there is none.
tv::GameObject* requireAvatar(tv::Component& who, const std::string& what);

}  // namespace verts
