#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform {

namespace {

// libcurl's process-wide set-up, made by the first client and undone when
// the library is unloaded, so that loading it again starts afresh.
class CurlGlobal {
 public:
  CurlGlobal() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw EHttpError(u"libcurl could not be initialised");
    }
  }
  ~CurlGlobal() { curl_global_cleanup(); }
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};

void EnsureCurlGlobal() {
  // A constructor that raises leaves the static unmade; the next client tries again.
  static CurlGlobal global;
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
    return 0;
  }
}

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

HttpClient::HttpClient() {
  EnsureCurlGlobal();
  handle_ = curl_easy_init();
  if (handle_ == nullptr) throw EHttpError(u"libcurl gave no handle");
}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(handle_)); }

Text HttpClient::Get(const Text& url) {
  CURL* curl = static_cast<CURL*>(handle_);
  curl_easy_reset(curl);
  const std::string address = TextToUtf8(url);
  Body body;
  body.max = MaxBodyBytes;
  char error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, SlistFree> headers;
  if (!ContentType.empty()) {
    const std::string header = "Content-Type: " + TextToUtf8(ContentType);
    headers.reset(curl_slist_append(nullptr, header.c_str()));
    if (!headers) throw EHttpError(u"libcurl could not store a header");
  }

  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, HandleRedirects ? 1L : 0L);
  // This libcurl follows a redirect loop for ever; later ones stop at 30.
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  if (ReadTimeoutMs > 0) {
    // Less than one byte a second for the whole time is "no data".
    const long seconds = static_cast<long>((static_cast<int64_t>(ReadTimeoutMs) + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
  }
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

  const CURLcode code = curl_easy_perform(curl);
  // The handle must not keep pointers to this frame's buffers.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  if (body.tooLong) {
    throw EHttpError(u"The reply is longer than " + IntToText(static_cast<int64_t>(body.max)) + u" bytes");
  }
  if (code != CURLE_OK) {
    throw EHttpError(Utf8ToText(error[0] != '\0' ? error : curl_easy_strerror(code)));
  }
  return Utf8ToText(body.bytes);
}

}  // namespace platform
