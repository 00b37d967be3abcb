/*
 * Fetches a text from the score server once at start and writes it, or a fixed error message, into
 * the Text on the same object.
 */
#include "ui/ChangeLogScript.h"

#include "engine/core/Engine.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "ui/ScoreRows.h"

TOVIKA_COMPONENT(ChangeLogScript) {}

void ChangeLogScript::start() { startRoutine(GetChangeLog()); }

tv::Routine ChangeLogScript::GetChangeLog() {
  auto req = tv::WebRequest::get(scoreboard::scoreUrl(engine(), "info=yes"));
  co_await tv::wait::done(req);
  // Looked up after the wait and allowed to be null; the reply is then dropped.
  tv::Text* t = getComponent<tv::Text>();
  if (!req->error.empty()) {
    engine().log().info("error sending");
    if (t) t->text = "server error - server may be experiencing issues. or your internet is broken.";
    co_return;
  }
  if (t) {
    // The server's words are shown as they are, never as markup.
    t->supportRichText = false;
    t->text = req->text();
  }
}
