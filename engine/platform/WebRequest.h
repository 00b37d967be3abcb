#pragma once
// One HTTP GET or form POST, run without blocking by the web server of the engine and awaited
// from a routine:
//
//   auto req = tv::WebRequest::get(settings->url("scoreServer", "/php/?info=yes"));
//   co_await tv::wait::done(req);
//   if (!req->error.empty()) log(req->error); else show(req->text());
//
// A request starts at the next frame's poll, so its limits can be set right after it is made, or
// at once with send(). Only http and https are spoken; an empty address (an offline host) fails
// at once with a clear error.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class Web;

using FormFields = std::vector<std::pair<std::string, std::string>>;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Method { Get, Post };

  // Through the current engine's web server; without one the request fails at once.
  static std::shared_ptr<WebRequest> get(const std::string& url);
  static std::shared_ptr<WebRequest> post(const std::string& url, const FormFields& form);

  std::string url;
  Method method = Method::Get;
  std::string formBody;  // x-www-form-urlencoded, built from the fields
  float timeoutSeconds = 20;
  size_t maxBodyBytes = 8u << 20;

  bool isDone() const { return done_; }
  bool succeeded() const { return done_ && error.empty(); }
  // The HTTP status (0 when no reply came).
  long status = 0;
  // Empty on success; the transport's reason, "HTTP 404" for an HTTP error, or why it never ran.
  std::string error;
  const std::string& text() const { return body_; }
  const std::string& bytes() const { return body_; }
  // The address without its query or fragment (what logs and names of downloads show).
  // Pictures and sounds are decoded from bytes() by their callers: decodeWebTexture (render)
  // and decodeWebAudioClip (audio).
  std::string address() const;

  // Starts now instead of at the next poll.
  void send();
  // Gives up; the request ends with the error "aborted".
  void abort();

  // Ends the request with an error (used before it ever runs, and by the server).
  void fail(const std::string& why);

 private:
  friend class Web;
  Web* web_ = nullptr;
  bool done_ = false;
  bool started_ = false;
  void* easy_ = nullptr;     // CURL*
  void* headers_ = nullptr;  // curl_slist*
  std::string body_;
  char errorBuffer_[256] = {};
};

}  // namespace tv
