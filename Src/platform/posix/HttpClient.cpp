#include "platform/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>
#include <string>

#include "platform/ForcedUnwind.h"

namespace platform {

namespace {

// libcurl, loaded with the first client rather than with the library: it
// brings a long chain of libraries whose loading would cost every host's
// start-up several milliseconds, for a query most sessions never make.  Its
// process-wide set-up is undone, and it is unloaded, when the library is.
class Curl {
 public:
  Curl() {
    module_ = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) throw EHttpError(u"libcurl cannot be loaded: " + Utf8ToText(dlerror()));
    // Unloaded again when the set-up fails, however it ends.
    std::unique_ptr<void, int (*)(void*)> unload(module_, dlclose);
    Resolve(global_init, "curl_global_init");
    Resolve(global_cleanup, "curl_global_cleanup");
    Resolve(easy_init, "curl_easy_init");
    Resolve(easy_cleanup, "curl_easy_cleanup");
    Resolve(easy_reset, "curl_easy_reset");
    Resolve(easy_setopt, "curl_easy_setopt");
    Resolve(easy_perform, "curl_easy_perform");
    Resolve(easy_strerror, "curl_easy_strerror");
    Resolve(slist_append, "curl_slist_append");
    Resolve(slist_free_all, "curl_slist_free_all");
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw EHttpError(u"libcurl could not be initialised");
    unload.release();
  }
  ~Curl() {
    global_cleanup();
    dlclose(module_);
  }
  Curl(const Curl&) = delete;
  Curl& operator=(const Curl&) = delete;

  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_global_cleanup) global_cleanup = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_reset) easy_reset = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;

 private:
  template <class Fn>
  void Resolve(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(module_, name));
    if (fn == nullptr) throw EHttpError(u"libcurl lacks " + Utf8ToText(name));
  }

  void* module_ = nullptr;
};

const Curl& Api() {
  // A constructor that raises leaves the static unmade; the next client tries again.
  static Curl curl;
  return curl;
}

struct Body {
  std::string bytes;
  size_t max = 0;  // 0: no limit
  bool tooLong = false;
};

// libcurl must not see an exception; a body that cannot be stored, or that
// grows past its limit, ends the request as a write failure.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  Body& body = *static_cast<Body*>(target);
  const size_t n = size * count;
  if (body.max != 0 && n > body.max - body.bytes.size()) {
    body.tooLong = true;
    return 0;
  }
  try {
    body.bytes.append(data, n);
    return n;
  } catch (...) {
    platform::LetForcedUnwindPass();
    return 0;
  }
}

struct SlistFree {
  void operator()(curl_slist* list) const { Api().slist_free_all(list); }
};

}  // namespace

HttpClient::HttpClient() {
  handle_ = Api().easy_init();
  if (handle_ == nullptr) throw EHttpError(u"libcurl gave no handle");
}

HttpClient::~HttpClient() { Api().easy_cleanup(static_cast<CURL*>(handle_)); }

Text HttpClient::Get(const Text& url) {
  const Curl& api = Api();
  CURL* curl = static_cast<CURL*>(handle_);
  api.easy_reset(curl);
  const std::string address = TextToUtf8(url);
  Body body;
  body.max = MaxBodyBytes;
  char error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, SlistFree> headers;
  if (!ContentType.empty()) {
    const std::string header = "Content-Type: " + TextToUtf8(ContentType);
    headers.reset(api.slist_append(nullptr, header.c_str()));
    if (!headers) throw EHttpError(u"libcurl could not store a header");
  }

  api.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  api.easy_setopt(curl, CURLOPT_URL, address.c_str());
  api.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, HandleRedirects ? 1L : 0L);
  // This libcurl follows a redirect loop for ever; later ones stop at 30.
  api.easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  api.easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Hosts call in from threads of their own: libcurl must not touch the
  // process's signal handling (its SIGALRM-based DNS time-out, the SIGPIPE
  // it ignores while transferring).
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (ReadTimeoutMs > 0) {
    // Less than one byte a second for the whole time is "no data".
    const long seconds = static_cast<long>((static_cast<int64_t>(ReadTimeoutMs) + 999) / 1000);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
  }
  if (headers) api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &body);

  const CURLcode code = api.easy_perform(curl);
  // The handle must not keep pointers to this frame's buffers.
  api.easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  api.easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  if (body.tooLong) {
    throw EHttpError(u"The reply is longer than " + IntToText(static_cast<int64_t>(body.max)) + u" bytes");
  }
  if (code != CURLE_OK) {
    throw EHttpError(Utf8ToText(error[0] != '\0' ? error : api.easy_strerror(code)));
  }
  return Utf8ToText(body.bytes);
}

}  // namespace platform
