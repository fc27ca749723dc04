// The HTTP client: one GET at a time, over libcurl on POSIX and WinHTTP on
// Windows, with the same decisions on both: only http and https, redirects
// followed when asked (at most kMaxRedirects), the read time-out as "no data
// for that long", an HTTP error status as a failure, a bounded reply body.
//
// A client is made for a request and freed after it.  Its settings are plain
// members, read when Get runs; everything else keeps the system client's
// defaults, except that libcurl never touches the process's signal handling,
// which belongs to the host and its other threads, and that on Windows the
// request goes through the proxy of the user's Internet settings (found on
// the network or by a configuration script where they say so) and speaks
// TLS 1.1 and 1.2 also on Windows 7 and 8, whose WinHTTP does neither by
// itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace platform {

// A request that failed: no connection, the read time-out, an HTTP error
// status, an address the client refuses, or a client that could not be made.
// The message is the system client's own: libcurl's, or on Windows the
// system's text for WinHTTP's error code (the library's own wording of it
// where the system has none).  For an error status on Windows it is the
// reply's status line, "HTTP/1.1 404 Not Found".
class EHttpError : public Exception {
 public:
  using Exception::Exception;
};

class HttpClient {
 public:
  // Raises EHttpError when the system client cannot be set up.
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Follow redirects, at most kMaxRedirects of them in one request.
  bool HandleRedirects = false;
  // No data for this long ends the request: rounded up to whole seconds by
  // libcurl, taken to the millisecond by WinHTTP.  0 or less: no read
  // time-out.  Connecting keeps the system client's own time-out.
  int32_t ReadTimeoutMs = 0;
  // Sent as the request's Content-Type header when not empty.
  Text ContentType;
  // A reply body longer than this many bytes fails the request with
  // "The reply is longer than N bytes".  0: no limit.
  size_t MaxBodyBytes = 0;

  static constexpr long kMaxRedirects = 30;

  // One GET of url, sent as UTF-8 without any encoding (WinHTTP sends the
  // characters beyond ASCII percent-encoded); a fragment ("#...") stays with
  // the client.  Only http and https are spoken, redirects
  // included, and an address with a blank or a control character is refused.
  // Gives the reply body decoded from UTF-8.  Raises EHttpError on any
  // failure, an HTTP status of 400 or above included; no body is given then.
  Text Get(const Text& url);

 private:
  void* handle_;  // each side's own: libcurl's easy handle, or WinHTTP as the client uses it
};

}  // namespace platform
