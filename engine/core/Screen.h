#pragma once
// The drawable surface, as the servers that only ask about it see it (the application facts),
// without knowing who draws. The rendering server is the one that implements it.
#include <string>

namespace tv {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual void setScreenSize(int width, int height) = 0;
  virtual std::string graphicsDeviceName() const = 0;
  // The application's quality level (0 the lowest, of `levels`): how much the picture may cost.
  virtual void setQualityLevel(int /*level*/, int /*levels*/) {}
  // The level the screen would pick for this machine, or -1 when it has no preference.
  virtual int preferredQualityLevel(int /*levels*/) const { return -1; }
};

}  // namespace tv
