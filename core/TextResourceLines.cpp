/*
 * Polls for a text resource in a coroutine, warning only on the first miss; the path is copied
 * into the routine, but engine, lines and loaded are references that must outlive it.
 */
#include "core/TextResourceLines.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Resources.h"

tv::Routine TextResourceLines::Await(tv::Engine& engine, std::string path, std::vector<std::string>& lines,
                                     bool& loaded) {
  bool told = false;
  while (true) {
    if (std::optional<std::string> text = engine.resources().loadText(path)) {
      lines = tv::format::split(*text, '\n');
      loaded = true;
      co_return;
    }
    if (!told) {
      told = true;
      engine.log().warn("text asset \"" + path + "\" is missing; waiting for it");
    }
    co_await tv::wait::seconds(engine.time().deltaTime());
  }
}
