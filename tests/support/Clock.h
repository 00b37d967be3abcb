#pragma once
// The fixed clock every test and benchmark world runs on.
namespace tv::test {

constexpr float kDt = 1.0f / 60.0f;

}  // namespace tv::test
