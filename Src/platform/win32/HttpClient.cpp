// The HTTP client over WinHTTP.  WinHTTP is loaded from the system folder by
// each client and released with it, rather than linked: a host that never
// asks the web service does not load it, and nothing of it is left to
// release when the library is unloaded.
#include "platform/HttpClient.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/ProxyChoice.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/UserProxyQuery.h"
#include "platform/win32/Win32.h"

#include <winhttp.h>

namespace platform {

namespace {

// Wine's WinHTTP gives the socket's error, WSAETIMEDOUT, where WinHTTP
// gives ERROR_WINHTTP_TIMEOUT.
constexpr DWORD kSocketTimedOut = 10060;

// The library's wording of WinHTTP's failures, for a system that has no
// text of its own for them (Wine has none).
struct ErrorText {
  DWORD code;
  const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {ERROR_WINHTTP_TIMEOUT, u"The operation timed out"},
    {kSocketTimedOut, u"The operation timed out"},
    {ERROR_WINHTTP_INVALID_URL, u"The URL is invalid"},
    {ERROR_WINHTTP_UNRECOGNIZED_SCHEME, u"The URL does not use a recognized protocol"},
    {ERROR_WINHTTP_NAME_NOT_RESOLVED, u"The server name or address could not be resolved"},
    {ERROR_WINHTTP_CANNOT_CONNECT, u"A connection with the server could not be established"},
    {ERROR_WINHTTP_CONNECTION_ERROR, u"The connection with the server was reset"},
    {ERROR_WINHTTP_INVALID_SERVER_RESPONSE, u"The server returned an invalid or unrecognized response"},
    {ERROR_WINHTTP_REDIRECT_FAILED,
     u"The redirection failed because either the scheme changed or all attempts made to redirect failed"},
    {ERROR_WINHTTP_SECURE_FAILURE, u"A security error occurred"},
    {ERROR_WINHTTP_OPERATION_CANCELLED, u"The operation was canceled"},
    {ERROR_WINHTTP_HEADER_NOT_FOUND, u"The requested header could not be located"},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory"},
};

// A text that WinHTTP allocated for its answer, freed once copied.
std::wstring TakeText(wchar_t* text) {
  if (text == nullptr) return {};
  std::wstring taken(text);
  GlobalFree(text);
  return taken;
}

// WinHTTP as one client uses it: the module and its functions.
class WinHttp {
 public:
  WinHttp() {
    module_ = win32::LoadSystemLibrary(L"winhttp.dll");
    if (module_ == nullptr) throw EHttpError(u"WinHTTP cannot be loaded: " + win32::SystemErrorText(GetLastError()));
    try {
      Resolve(open, "WinHttpOpen");
      Resolve(closeHandle, "WinHttpCloseHandle");
      Resolve(crackUrl, "WinHttpCrackUrl");
      Resolve(connect, "WinHttpConnect");
      Resolve(openRequest, "WinHttpOpenRequest");
      Resolve(setOption, "WinHttpSetOption");
      Resolve(setTimeouts, "WinHttpSetTimeouts");
      Resolve(sendRequest, "WinHttpSendRequest");
      Resolve(receiveResponse, "WinHttpReceiveResponse");
      Resolve(queryHeaders, "WinHttpQueryHeaders");
      Resolve(readData, "WinHttpReadData");
      Resolve(getUserProxySettings, "WinHttpGetIEProxyConfigForCurrentUser");
      Resolve(getProxyForUrl, "WinHttpGetProxyForUrl");
    } catch (...) {
      FreeLibrary(module_);
      throw;
    }
  }
  ~WinHttp() { FreeLibrary(module_); }
  WinHttp(const WinHttp&) = delete;
  WinHttp& operator=(const WinHttp&) = delete;

  // The system's text for a failure of WinHTTP, without its closing full
  // stop, as libcurl's messages read; else the library's wording, else the
  // code itself.
  Text ErrorTextOf(DWORD code) const {
    if (auto text = win32::FindSystemErrorText(code, module_)) {
      while (!text->empty() && text->back() == u'.') text->pop_back();
      return *text;
    }
    for (const ErrorText& known : kErrorTexts) {
      if (known.code == code) return known.text;
    }
    return u"WinHTTP error " + IntToText(code);
  }

  decltype(&WinHttpOpen) open = nullptr;
  decltype(&WinHttpCloseHandle) closeHandle = nullptr;
  decltype(&WinHttpCrackUrl) crackUrl = nullptr;
  decltype(&WinHttpConnect) connect = nullptr;
  decltype(&WinHttpOpenRequest) openRequest = nullptr;
  decltype(&WinHttpSetOption) setOption = nullptr;
  decltype(&WinHttpSetTimeouts) setTimeouts = nullptr;
  decltype(&WinHttpSendRequest) sendRequest = nullptr;
  decltype(&WinHttpReceiveResponse) receiveResponse = nullptr;
  decltype(&WinHttpQueryHeaders) queryHeaders = nullptr;
  decltype(&WinHttpReadData) readData = nullptr;
  decltype(&WinHttpGetIEProxyConfigForCurrentUser) getUserProxySettings = nullptr;
  decltype(&WinHttpGetProxyForUrl) getProxyForUrl = nullptr;

 private:
  template <class Fn>
  void Resolve(Fn& fn, const char* name) {
    if (!win32::FindFunction(module_, name, fn)) throw EHttpError(u"WinHTTP lacks " + AsciiToText(name));
  }

  HMODULE module_ = nullptr;
};

// A WinHTTP handle, closed with its owner: also when the owner's
// constructor fails after it was opened.
class Handle {
 public:
  explicit Handle(const WinHttp& api, HINTERNET handle = nullptr) : api_(api), handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) api_.closeHandle(handle_);
  }
  Handle(Handle&& other) noexcept : api_(other.api_), handle_(std::exchange(other.handle_, nullptr)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  void Take(HINTERNET handle) { handle_ = handle; }
  HINTERNET Get() const { return handle_; }

 private:
  const WinHttp& api_;
  HINTERNET handle_ = nullptr;
};

[[noreturn]] void Fail(const WinHttp& api, DWORD code) { throw EHttpError(api.ErrorTextOf(code)); }

[[noreturn]] void FailLast(const WinHttp& api) { Fail(api, GetLastError()); }

// Windows 7 and 8 speak only SSL 3 and TLS 1.0 unless asked, which most
// https servers no longer accept.  TLS 1.0 stays on beside the newer
// ones, for a service that speaks nothing newer.  A system that does not know TLS 1.3
// refuses its flag and is asked again without it; one that knows neither
// the option (ERROR_WINHTTP_INVALID_OPTION) nor these protocols
// (ERROR_INVALID_PARAMETER) is left with its own choice.  Any other
// refusal fails the request.
void EnableCurrentTls(const WinHttp& api, HINTERNET session) {
  const DWORD current = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                        WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
  for (const DWORD protocols : {current | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3, current}) {
    DWORD value = protocols;
    if (api.setOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &value, sizeof value)) return;
    const DWORD error = GetLastError();
    if (error == ERROR_WINHTTP_INVALID_OPTION) return;
    if (error != ERROR_INVALID_PARAMETER) Fail(api, error);
  }
}

// A session of access, with its proxy and bypass list (WinHTTP's constants
// for none); nil, with WinHTTP's error as the last error, when WinHTTP
// refuses it.  No agent name: no User-Agent header, as libcurl sends none.
Handle OpenSession(const WinHttp& api, DWORD access, const wchar_t* proxy, const wchar_t* bypass) {
  Handle session(api, api.open(nullptr, access, proxy, bypass, 0));
  if (session.Get() != nullptr) EnableCurrentTls(api, session.Get());
  return session;
}

// A session whose requests go through choice's proxy, except to the
// addresses of its bypass list, or straight to the server when the proxy is
// empty.  The proxy is the session's own: a system may ignore one set on a
// request (Wine does).
Handle OpenSessionThrough(const WinHttp& api, const win32::ProxyChoice& choice) {
  Handle session =
      choice.proxy.empty()
          ? OpenSession(api, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS)
          : OpenSession(api, WINHTTP_ACCESS_TYPE_NAMED_PROXY, choice.proxy.c_str(),
                        choice.bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : choice.bypass.c_str());
  if (session.Get() == nullptr) FailLast(api);
  return session;
}

// The user's Internet settings; none (straight to the server) when they
// cannot be read.
win32::ProxySettings UserProxySettings(const WinHttp& api) {
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  if (!api.getUserProxySettings(&config)) return {};
  win32::ProxySettings settings;
  settings.autoDetect = config.fAutoDetect != FALSE;
  settings.autoConfigUrl = TakeText(config.lpszAutoConfigUrl);
  settings.proxy = TakeText(config.lpszProxy);
  settings.bypass = TakeText(config.lpszProxyBypass);
  return settings;
}

// What the automatic configuration that settings ask for says for address;
// nothing when it cannot say (no script found, a script that fails).
std::optional<win32::ProxyChoice> AutomaticProxy(const WinHttp& api, const win32::ProxySettings& settings,
                                                 const std::wstring& address) {
  WINHTTP_AUTOPROXY_OPTIONS options{};
  if (settings.autoDetect) {
    options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
  }
  if (!settings.autoConfigUrl.empty()) {
    options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = settings.autoConfigUrl.c_str();
  }
  options.fAutoLogonIfChallenged = TRUE;
  // The configuration is fetched and run through a session of its own.
  const Handle session = OpenSessionThrough(api, {});
  WINHTTP_PROXY_INFO info{};
  if (!api.getProxyForUrl(session.Get(), address.c_str(), &options, &info)) return std::nullopt;
  win32::ProxyChoice choice;
  const bool named = info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY;
  choice.proxy = TakeText(info.lpszProxy);
  choice.bypass = TakeText(info.lpszProxyBypass);
  if (!named) choice = {};
  return choice;
}

// The session of a query of address where the system does not find the
// proxy by itself: through the proxy that the user's settings choose for
// that address, which the query's redirects take as well.
Handle OpenUserProxySession(const WinHttp& api, const std::wstring& address) {
  const win32::ProxySettings settings = UserProxySettings(api);
  std::optional<win32::ProxyChoice> automatic;
  if (win32::UsesAutomaticConfiguration(settings)) automatic = AutomaticProxy(api, settings, address);
  return OpenSessionThrough(api, win32::ChooseProxy(settings, automatic));
}

// The session of a query of address.  The system finds the proxy as the
// user's settings and the network say (Windows 8.1 and later); where it does
// not know how, the user's settings choose it.
Handle OpenQuerySession(const WinHttp& api, const std::wstring& address) {
  Handle session =
      OpenSession(api, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS);
  if (session.Get() != nullptr) return session;
  if (GetLastError() != ERROR_INVALID_PARAMETER) FailLast(api);
  return OpenUserProxySession(api, address);
}

// The address as WinHTTP is to see it: without its fragment, and refused
// with a blank or a control character in it, as libcurl refuses it.
std::wstring RequestAddress(const WinHttp& api, const Text& url) {
  const Text address = url.substr(0, url.find(u'#'));
  for (const char16_t c : address) {
    if (c <= u' ' || c == u'\x7F') Fail(api, ERROR_WINHTTP_INVALID_URL);
  }
  return std::wstring(win32::Wide(address), address.size());
}

// The length of the scheme and its colon at the start of an address, 0 when
// it has none.
size_t SchemeLength(const std::wstring& address) {
  const size_t colon = address.find(L':');
  if (colon == std::wstring::npos || colon == 0 || !iswalpha(address[0])) return 0;
  for (size_t i = 1; i < colon; ++i) {
    if (!iswalnum(address[i]) && address[i] != L'+' && address[i] != L'-' && address[i] != L'.') return 0;
  }
  return colon + 1;
}

// Where a redirect's Location leads from the address that gave it: an
// address of its own, one without scheme, an absolute path, a query, or a
// path relative to the last folder of the address.
std::wstring Resolve(const std::wstring& from, const std::wstring& location) {
  if (SchemeLength(location) > 0) return location;
  const size_t scheme = SchemeLength(from);
  if (location.rfind(L"//", 0) == 0) return from.substr(0, scheme) + location;
  const size_t pathAt = std::min(from.find_first_of(L"/?", scheme + 2), from.size());
  const std::wstring origin = from.substr(0, pathAt);
  const std::wstring target = from.substr(pathAt);
  if (location.empty()) return from;
  if (location[0] == L'/') return origin + location;
  const std::wstring path = target.substr(0, target.find(L'?'));
  if (location[0] == L'?') return origin + path + location;
  const size_t folder = path.rfind(L'/');
  return origin + (folder == std::wstring::npos ? L"/" : path.substr(0, folder + 1)) + location;
}

bool IsRedirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

void SetNumber(const WinHttp& api, HINTERNET handle, DWORD option, DWORD value) {
  if (!api.setOption(handle, option, &value, sizeof value)) FailLast(api);
}

// One GET of one address, up to the reply's head.
class Exchange {
 public:
  Exchange(const WinHttp& api, HINTERNET session, const std::wstring& address, int32_t readTimeoutMs,
           const Text& contentType)
      : api_(api), connection_(api), request_(api) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!api.crackUrl(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) FailLast(api);
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
      Fail(api, ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) object = L"/";

    connection_.Take(api.connect(session, host.c_str(), parts.nPort, 0));
    if (connection_.Get() == nullptr) FailLast(api);
    // The address goes out as it is, as libcurl sends it; only the
    // characters beyond ASCII WinHTTP always sends percent-encoded.
    const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
                        (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    request_.Take(api.openRequest(connection_.Get(), L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                  WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    const HINTERNET request = request_.Get();
    if (request == nullptr) FailLast(api);

    // Redirects are followed by HttpClient::Get, which keeps them to http
    // and https; WinHTTP would follow some others.
    SetNumber(api, request, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER);
    // Resolving, connecting and sending keep WinHTTP's defaults; the read
    // time-out covers waiting for the head and for each part of the body.
    const int receive = readTimeoutMs > 0 ? readTimeoutMs : -1;
    if (!api.setTimeouts(request, 0, 60000, 30000, receive)) FailLast(api);
    SetNumber(api, request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(receive));

    std::wstring headers;
    if (!contentType.empty()) headers = L"Content-Type: " + std::wstring(win32::Wide(contentType)) + L"\r\n";
    if (!api.sendRequest(request, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                         static_cast<DWORD>(headers.size()), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !api.receiveResponse(request, nullptr)) {
      FailLast(api);
    }
    DWORD bytes = sizeof status_;
    if (!api.queryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status_, &bytes, WINHTTP_NO_HEADER_INDEX)) {
      FailLast(api);
    }
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  DWORD Status() const { return status_; }

  // A text header of the reply, empty when it has none.
  std::wstring Header(DWORD which) const {
    DWORD bytes = 0;
    api_.queryHeaders(request_.Get(), which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &bytes,
                      WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) return {};
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (!api_.queryHeaders(request_.Get(), which, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &bytes,
                           WINHTTP_NO_HEADER_INDEX)) {
      return {};
    }
    text.resize(bytes / sizeof(wchar_t));
    return text;
  }

  // The body, failing once it grows past maxBytes (0: no limit).
  std::string Body(size_t maxBytes) const {
    std::string body;
    char chunk[8192];
    for (;;) {
      DWORD got = 0;
      if (!api_.readData(request_.Get(), chunk, sizeof chunk, &got)) FailLast(api_);
      if (got == 0) return body;
      if (maxBytes != 0 && got > maxBytes - body.size()) {
        throw EHttpError(u"The reply is longer than " + IntToText(static_cast<int64_t>(maxBytes)) + u" bytes");
      }
      body.append(chunk, got);
    }
  }

 private:
  const WinHttp& api_;
  // Closed in the reverse order: the request before its connection.
  Handle connection_;
  Handle request_;
  DWORD status_ = 0;
};

// One GET of address and its redirects over session, with client's settings.
Text Query(const WinHttp& api, const Handle& session, std::wstring address, const HttpClient& client) {
  for (long redirects = 0;; ++redirects) {
    const Exchange exchange(api, session.Get(), address, client.ReadTimeoutMs, client.ContentType);
    const DWORD status = exchange.Status();
    const std::wstring location = IsRedirect(status) ? exchange.Header(WINHTTP_QUERY_LOCATION) : std::wstring();
    if (client.HandleRedirects && !location.empty()) {
      if (redirects == HttpClient::kMaxRedirects) Fail(api, ERROR_WINHTTP_REDIRECT_FAILED);
      const Text next = win32::FromWide(location.data(), location.size());
      address = Resolve(address, RequestAddress(api, next));
      const std::wstring scheme = address.substr(0, SchemeLength(address));
      if (_wcsicmp(scheme.c_str(), L"http:") != 0 && _wcsicmp(scheme.c_str(), L"https:") != 0) {
        Fail(api, ERROR_WINHTTP_REDIRECT_FAILED);
      }
      continue;
    }
    if (status >= 400) {
      const std::wstring line =
          exchange.Header(WINHTTP_QUERY_VERSION) + L" " + std::to_wstring(status) + L" " +
          exchange.Header(WINHTTP_QUERY_STATUS_TEXT);
      throw EHttpError(win32::FromWide(line.data(), line.size()));
    }
    return Utf8ToText(exchange.Body(client.MaxBodyBytes));
  }
}

}  // namespace

HttpClient::HttpClient() : handle_(new WinHttp) {}

HttpClient::~HttpClient() { delete static_cast<WinHttp*>(handle_); }

Text HttpClient::Get(const Text& url) {
  const WinHttp& api = *static_cast<WinHttp*>(handle_);
  const std::wstring address = RequestAddress(api, url);
  return Query(api, OpenQuerySession(api, address), address, *this);
}

namespace win32 {

Text GetThroughUserProxy(const HttpClient& client, const Text& url) {
  const WinHttp api;
  const std::wstring address = RequestAddress(api, url);
  return Query(api, OpenUserProxySession(api, address), address, client);
}

}  // namespace win32

}  // namespace platform
