#pragma once
// The web server of the engine: runs WebRequests on curl's multi interface, polled at the start of
// each frame, so a routine waiting on a request resumes in the frame its reply lands.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/platform/WebRequest.h"

namespace tv {

class Engine;

namespace web {
// Percent-encoding for URL query values and form fields: A-Z a-z 0-9 - . _ stay, every other
// byte (UTF-8 included, and '~', the score post's field separator) becomes %XX.
std::string escape(const std::string& value);
// Joins fields as name=value&name=value, both escaped.
std::string formEncode(const FormFields& fields);
// An address as it goes on the wire: bytes that may not stand in a URL (UTF-8, quotes, braces,
// backslashes...) become %XX; the reserved characters keep their meaning. Spaces and control
// characters are refused before this, not encoded.
std::string encodeAddress(const std::string& url);
}  // namespace web

class Web : public Service {
 public:
  // Adds the web server (and the settings it reads its limits from).
  static Web* install(Engine& engine);
  explicit Web(Engine& engine);
  ~Web() override;

  std::shared_ptr<WebRequest> get(const std::string& url);
  std::shared_ptr<WebRequest> post(const std::string& url, const FormFields& form);

  float defaultTimeoutSeconds = 20;
  size_t defaultMaxBodyBytes = 8u << 20;
  // Tests set this: any address but 127.0.0.1 or localhost fails at once, so no test reaches out.
  bool loopbackOnly = false;

  // Starts queued requests and collects finished ones (the frame calls it).
  void poll();
  // Waits up to `ms` for network activity (lets a test loop wait for a loopback reply without spinning).
  void waitForActivity(int ms);
  size_t activeCount() const { return active_.size() + queued_.size(); }

  void beginFrame(Engine& engine) override;
  void shutdown(Engine& engine) override;

 private:
  friend class WebRequest;
  std::shared_ptr<WebRequest> make(const std::string& url, WebRequest::Method m);
  void queue(const std::shared_ptr<WebRequest>& r);
  void start(const std::shared_ptr<WebRequest>& r);
  void finish(WebRequest& r, int curlCode);
  void release(WebRequest& r);

  Engine& engine_;
  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<WebRequest>> queued_;
  std::vector<std::shared_ptr<WebRequest>> active_;
};

}  // namespace tv
