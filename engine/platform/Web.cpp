/*
 * Runs http and https requests through libcurl's multi interface without holding up the frame. A
 * request with an unusable address is done at once with its reason; the others wait in queued_
 * until poll, called at the start of each frame, hands them to curl and moves them to active_.
 * poll also advances the transfers and passes each ended one to finish, which sets status, body
 * and error. curl holds raw pointers into a running request, so the shared pointer in active_
 * keeps it alive until release has freed the handle.
 */
#include "engine/platform/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/platform/Settings.h"

namespace tv {

// ---------------------------------------------------------------- encoding

namespace web {

std::string escape(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  // The byte is unsigned so that hex[c >> 4] stays within the table for bytes past 0x7f. A space
  // becomes %20, not '+', and '~' (0x7E) becomes %7E.
  for (unsigned char c : value) {
    // RFC 3986's unreserved set, less '~': the score post joins its values with '~', so a value
    // must never carry one literally.
    bool keep =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Leaves '%' and the separators alone, so an address that is already encoded is not encoded twice.
// Spaces pass through as well; addressProblem refuses those.
std::string encodeAddress(const std::string& url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (unsigned char c : url) {
    bool needs = c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' ||
                 c == '|' || c == '}';
    if (needs) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    // escape encodes '&' and '=', so those left in the text are separators only: name "a b" and
    // score "5" give name=a%20b&score=5. Even an empty pair adds "=", which keeps the test for the
    // first field right.
    out += escape(k) + "=" + escape(v);
  }
  return out;
}

}  // namespace web

// ---------------------------------------------------------------- the request

namespace {

// What the log may show of an address: scheme, host and path, never the query (it can carry
// names, hashes and keys).
std::string safeAddress(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// Why an address cannot be fetched, or "" when it can.
std::string addressProblem(const std::string& url) {
  if (url.empty()) return "offline: no server address is set";
  std::string lower = format::toLower(url);
  size_t start = lower.rfind("https://", 0) == 0 ? 8 : (lower.rfind("http://", 0) == 0 ? 7 : 0);
  if (start == 0) {
    // A path alone is what remains when an empty host is put in front of it, so it is reported as
    // offline and not as a wrong scheme.
    if (url[0] == '/') return "offline: no server host is set";
    return "only http and https addresses can be fetched";
  }
  if (url.size() == start || url[start] == '/' || url[start] == '?') return "offline: no server host is set";
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return "the address holds spaces or control characters";
  return "";
}

bool isLoopback(const std::string& url) {
  std::string lower = format::toLower(url);
  for (const char* p : {"http://127.0.0.1", "https://127.0.0.1", "http://localhost", "https://localhost"}) {
    std::string prefix = p;
    if (lower.rfind(prefix, 0) != 0) continue;
    char next = lower.size() > prefix.size() ? lower[prefix.size()] : '/';
    if (next == ':' || next == '/' || next == '?') return true;
  }
  return false;
}

size_t writeBody(char* data, size_t size, size_t n, void* user) {
  auto* r = static_cast<WebRequest*>(user);
  size_t bytes = size * n;
  // Returning fewer bytes than were offered makes curl end with CURLE_WRITE_ERROR, which finish
  // reports as the size limit. The test comes before the append, so the body never grows past
  // maxBodyBytes.
  if (r->bytes().size() + bytes > r->maxBodyBytes) return 0;  // curl ends the transfer
  const_cast<std::string&>(r->bytes()).append(data, bytes);
  return bytes;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::get(const std::string& url) {
  Engine* e = Engine::current();
  if (Web* w = e ? e->service<Web>() : nullptr) return w->get(url);
  // Without an engine or its web service the caller still gets a request, never null: it is
  // already done and its error says why.
  auto r = std::make_shared<WebRequest>();
  r->url = url;
  r->fail("no web server in this engine");
  return r;
}

std::shared_ptr<WebRequest> WebRequest::post(const std::string& url, const FormFields& form) {
  Engine* e = Engine::current();
  if (Web* w = e ? e->service<Web>() : nullptr) return w->post(url, form);
  auto r = std::make_shared<WebRequest>();
  r->url = url;
  r->method = Method::Post;
  r->fail("no web server in this engine");
  return r;
}

void WebRequest::send() {
  // Hands the request to curl now and not at the next poll; the data still moves only in poll.
  // Does nothing once the request has started or is done.
  if (web_ && !started_ && !done_) web_->start(shared_from_this());
}

void WebRequest::abort() {
  if (done_) return;
  // release drops the server's shared pointers, so the caller must hold one of its own, or the
  // request could be gone before fail writes to it.
  if (web_) web_->release(*this);
  fail("aborted");
}

void WebRequest::fail(const std::string& why) {
  // An empty error means success, so a failure without a reason still gets a text.
  error = why.empty() ? "failed" : why;
  done_ = true;
}

std::string WebRequest::address() const { return safeAddress(url); }

// ---------------------------------------------------------------- the server

Web* Web::install(Engine& engine) {
  if (Web* w = engine.service<Web>()) return w;
  // The settings must be there first, since both limits below are read from them; install returns
  // the existing ones if they are already loaded.
  Settings* s = Settings::install(engine);
  Web* w = engine.addService(std::make_unique<Web>(engine));
  // Clamped before the casts: a player's settings may say 1e300.
  w->defaultTimeoutSeconds = static_cast<float>(s->getNumberIn("web.timeoutSeconds", 20, 0.1, 3600.0));
  // The default 8u << 20 is 8388608 bytes (8 MiB); the allowed range runs from 1 KiB to 1 GiB.
  w->defaultMaxBodyBytes =
      static_cast<size_t>(s->getNumberIn("web.maxBodyBytes", 8u << 20, 1024.0, 1024.0 * 1024 * 1024));
  return w;
}

Web::Web(Engine& engine) : engine_(engine) {
  static std::once_flag once;
  // curl's global setup belongs to the process, not to one engine, so a second Web must not repeat
  // it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  if (!multi_) engine_.log().error("web: curl could not start; every request will fail");
}

Web::~Web() {
  for (auto& r : active_) release(*r);
  active_.clear();
  queued_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = nullptr;
}

std::shared_ptr<WebRequest> Web::make(const std::string& url, WebRequest::Method m) {
  auto r = std::make_shared<WebRequest>();
  r->url = web::encodeAddress(url);
  r->method = m;
  r->timeoutSeconds = defaultTimeoutSeconds;
  r->maxBodyBytes = defaultMaxBodyBytes;
  r->web_ = this;
  // Checks the address as the caller gave it. A problem marks the request done here, and queue
  // then leaves it out, so it never reaches curl.
  std::string problem = addressProblem(url);
  if (problem.empty() && loopbackOnly && !isLoopback(url)) problem = "refused: only loopback addresses are allowed";
  if (!problem.empty()) r->fail(problem);
  return r;
}

std::shared_ptr<WebRequest> Web::get(const std::string& url) {
  auto r = make(url, WebRequest::Method::Get);
  queue(r);
  return r;
}

std::shared_ptr<WebRequest> Web::post(const std::string& url, const FormFields& form) {
  auto r = make(url, WebRequest::Method::Post);
  r->formBody = web::formEncode(form);
  queue(r);
  return r;
}

void Web::queue(const std::shared_ptr<WebRequest>& r) {
  // Limits are read when the request starts, so a caller can still change maxBodyBytes on what get
  // or post returned.
  if (!r->isDone()) queued_.push_back(r);
}

void Web::start(const std::shared_ptr<WebRequest>& r) {
  // r must not refer to an element of queued_ itself, because this removes it; poll passes
  // elements of a copy.
  std::erase(queued_, r);
  if (r->done_ || r->started_) return;
  r->started_ = true;
  CURL* c = multi_ ? curl_easy_init() : nullptr;
  if (!c) {
    r->fail("the web client could not start");
    return;
  }
  r->easy_ = c;
  r->body_.clear();
  curl_easy_setopt(c, CURLOPT_URL, r->url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A secure request stays secure: a redirect from https may only lead to https.
  bool secure = format::toLower(r->url).rfind("https://", 0) == 0;
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The lower bound matters because curl takes 0 as no timeout: 0 s becomes 0.001 s, which is 1
  // ms, and 20 s becomes 20000.
  long ms = static_cast<long>(std::clamp(r->timeoutSeconds, 0.001f, 3600.0f) * 1000.0f);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, ms);
  // Stops a reply whose announced length is too large; writeBody counts the bytes for those that
  // announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->maxBodyBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, r->errorBuffer_);
  // Gives poll the way back from a finished curl handle to its request.
  curl_easy_setopt(c, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_USERAGENT, "tovika");
  // Loopback never goes through a proxy unless the user said how.
  if (!std::getenv("no_proxy") && !std::getenv("NO_PROXY"))
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  if (r->method == WebRequest::Method::Post) {
    // curl keeps this pointer and does not copy the text, so formBody must stay unchanged until
    // release.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, r->formBody.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->formBody.size()));
    auto* h = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    // curl does not take over the list either; it is kept here for release to free after the
    // handle.
    r->headers_ = h;
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), c) != CURLM_OK) {
    // The request is not in active_ yet, so the handle and header list must be freed here.
    release(*r);
    r->fail("the web client could not start");
    return;
  }
  active_.push_back(r);
}

// The one way a request gives up its curl handle: out of the multi handle first, then cleaned up,
// then the headers it used. Each pointer is set to null, so a second call finds nothing left to
// free.
void Web::release(WebRequest& r) {
  if (r.easy_) {
    if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r.easy_));
    curl_easy_cleanup(static_cast<CURL*>(r.easy_));
    r.easy_ = nullptr;
  }
  if (r.headers_) curl_slist_free_all(static_cast<curl_slist*>(r.headers_));
  r.headers_ = nullptr;
  // This can drop the last shared pointer to r, so whoever uses r afterwards must hold one, as
  // poll does.
  std::erase_if(active_, [&](const std::shared_ptr<WebRequest>& p) { return p.get() == &r; });
  std::erase_if(queued_, [&](const std::shared_ptr<WebRequest>& p) { return p.get() == &r; });
}

// Turns curl's result into status, body and error, where an empty error means success. The status
// has to be read before release frees the handle.
void Web::finish(WebRequest& r, int code) {
  CURL* c = static_cast<CURL*>(r.easy_);
  long status = 0;
  if (c) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  std::string why;
  // CURLE_WRITE_ERROR comes from writeBody refusing a chunk, CURLE_FILESIZE_EXCEEDED from the
  // announced length. The status stays as received here, unlike in the failures below.
  if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED) {
    why = "the reply is larger than the limit of " + std::to_string(r.maxBodyBytes) + " bytes";
    r.body_.clear();
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    // Whatever part of the body came is not the reply; nor is the status that preceded it.
    why = "timed out after " + format::fixed(r.timeoutSeconds, 1) + " s";
    r.status = 0;
    r.body_.clear();
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL && status >= 300 && status < 400) {
    // Say what was refused: leaving https, or an address that is not the web at all. The
    // library names the refused scheme in its error text (Protocol "file" not supported ...).
    const std::string said = r.errorBuffer_;
    std::string scheme;
    // The searched text is 10 characters long, so at moves to the scheme itself: Protocol "file"
    // gives at 10, end 14 and "file". Without a closing quote fewer than 16 characters on, scheme
    // stays empty.
    if (size_t at = said.find("Protocol \""); at != std::string::npos) {
      at += 10;
      if (size_t end = said.find('"', at); end != std::string::npos && end - at < 16)
        scheme = format::toLower(said.substr(at, end - at));
    }
    const bool fromHttps = format::toLower(r.url).rfind("https://", 0) == 0;
    // From https, an unnamed scheme is also reported as leaving https. A redirect to file is named
    // as such from either kind of address.
    if (fromHttps && (scheme == "http" || scheme.empty()))
      why = "refused a redirect away from https";
    else if (!scheme.empty())
      why = "refused a redirect to a " + scheme + ": address (only http and https are followed)";
    else
      why = "refused a redirect to an address that is not http or https";
    r.status = 0;
    r.body_.clear();
  } else if (code != CURLE_OK) {
    r.status = 0;
    r.body_.clear();
    // The request's own buffer holds the more exact text; the general one for the code is used
    // when curl wrote nothing there.
    why = r.errorBuffer_[0] ? std::string(r.errorBuffer_) : curl_easy_strerror(static_cast<CURLcode>(code));
  } else if (status >= 400) {
    // The transfer itself worked, so status and body stay readable: a 404 gives "HTTP 404" along
    // with the page the server sent. Anything below 400 counts as success.
    why = "HTTP " + std::to_string(status);
  }
  release(r);
  r.done_ = true;
  r.error = why;
  if (!why.empty())
    engine_.log().warn(std::string("web: ") + (r.method == WebRequest::Method::Post ? "POST " : "GET ") +
                       safeAddress(r.url) + ": " + why);
}

void Web::poll() {
  // A request nobody holds any more still runs to its end (a fire-and-forget post must arrive);
  // with no routine waiting on it, nothing hears the answer.
  std::erase_if(queued_, [](const std::shared_ptr<WebRequest>& r) { return r->isDone(); });
  // start removes each request from queued_, so the loop runs over a copy.
  auto starting = queued_;
  for (auto& r : starting) start(r);
  if (!multi_ || active_.empty()) return;
  int running = 0;
  // Moves whatever is ready and returns without waiting, so a transfer usually takes many calls of
  // poll.
  curl_multi_perform(static_cast<CURLM*>(multi_), &running);
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (m->msg != CURLMSG_DONE) continue;
    WebRequest* r = nullptr;
    curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
    if (!r) continue;
    auto keep = r->shared_from_this();  // release() drops our copy
    // The result is passed by value because m is no longer valid once finish has removed the
    // handle.
    finish(*r, m->data.result);
  }
}

void Web::waitForActivity(int ms) {
  // Sleeps until a transfer has something to do or ms have passed, but moves no data itself; poll
  // must follow. Requests still in queued_ do not count, so with nothing started it returns at
  // once.
  if (!multi_ || active_.empty()) return;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max(0, ms), nullptr);
}

void Web::beginFrame(Engine&) { poll(); }

void Web::shutdown(Engine&) {
  // Whoever still holds a request sees it end; none of them may reach back into us afterwards.
  auto all = active_;
  for (auto& r : queued_) all.push_back(r);
  // all holds its own shared pointers, so each request outlives its removal from the lists by
  // abort, and its error can still be replaced with the real reason.
  for (auto& r : all) {
    r->abort();
    r->error = "aborted: the engine is shutting down";
  }
  // With web_ null, a later send on a request somebody kept does nothing.
  for (auto& r : all) r->web_ = nullptr;
  queued_.clear();
  active_.clear();
}

}  // namespace tv
