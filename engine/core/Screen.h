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
};

}  // namespace tv
