// The HTTP client over WinHTTP.  WinHTTP is loaded from the system folder by
// each client and released with it, rather than linked: a host that never
// asks the web service does not load it, and nothing of it is left to
// release when the library is unloaded.
#include "platform/HttpClient.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>

#include "platform/win32/ProxyChoice.h"
#include "platform/win32/SystemLibrary.h"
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

// WinHTTP as one client uses it: the module, its functions and the session.
class Session {
 public:
  Session() {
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
      // No agent name: no User-Agent header, as libcurl sends none.  The
      // system finds the proxy as the user's settings and the network say
      // (Windows 8.1 and later); where it does not know how, the client
      // asks the user's settings itself for each address.
      session = open(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
      if (session == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        session = open(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
        if (session != nullptr) userSettings_ = UserProxySettings();
      }
      if (session == nullptr) throw EHttpError(ErrorTextOf(GetLastError()));
      EnableCurrentTls();
    } catch (...) {
      if (session != nullptr) closeHandle(session);
      FreeLibrary(module_);
      throw;
    }
  }
  ~Session() {
    closeHandle(session);
    FreeLibrary(module_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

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

  // Sends request through the proxy that the user's settings choose for
  // address, where the session does not find it by itself.
  void ChooseProxyFor(HINTERNET request, const std::wstring& address) const {
    if (!userSettings_) return;
    std::optional<win32::ProxyChoice> automatic;
    if (win32::UsesAutomaticConfiguration(*userSettings_)) automatic = AutomaticProxy(address);
    const win32::ProxyChoice choice = win32::ChooseProxy(*userSettings_, automatic);
    if (choice.proxy.empty()) return;
    WINHTTP_PROXY_INFO info{};
    info.dwAccessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    info.lpszProxy = const_cast<wchar_t*>(choice.proxy.c_str());
    info.lpszProxyBypass = choice.bypass.empty() ? nullptr : const_cast<wchar_t*>(choice.bypass.c_str());
    if (!setOption(request, WINHTTP_OPTION_PROXY, &info, sizeof info)) throw EHttpError(ErrorTextOf(GetLastError()));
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
  HINTERNET session = nullptr;

 private:
  template <class Fn>
  void Resolve(Fn& fn, const char* name) {
    if (!win32::FindFunction(module_, name, fn)) throw EHttpError(u"WinHTTP lacks " + AsciiToText(name));
  }

  // Windows 7 and 8 speak only SSL 3 and TLS 1.0 unless asked, which most
  // https servers no longer accept.  TLS 1.0 stays on beside the newer
  // ones, for a service that speaks nothing newer.  A system that does not know TLS 1.3
  // refuses its flag and is asked again without it; one that knows neither
  // the option (ERROR_WINHTTP_INVALID_OPTION) nor these protocols
  // (ERROR_INVALID_PARAMETER) is left with its own choice.  Any other
  // refusal fails the request.
  void EnableCurrentTls() {
    const DWORD current = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1 |
                          WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    for (const DWORD protocols : {current | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3, current}) {
      DWORD value = protocols;
      if (setOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &value, sizeof value)) return;
      const DWORD error = GetLastError();
      if (error == ERROR_WINHTTP_INVALID_OPTION) return;
      if (error != ERROR_INVALID_PARAMETER) throw EHttpError(ErrorTextOf(error));
    }
  }

  // The user's Internet settings; none (straight to the server) when they
  // cannot be read.
  std::optional<win32::ProxySettings> UserProxySettings() const {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    if (!getUserProxySettings(&config)) return win32::ProxySettings{};
    win32::ProxySettings settings;
    settings.autoDetect = config.fAutoDetect != FALSE;
    settings.autoConfigUrl = TakeText(config.lpszAutoConfigUrl);
    settings.proxy = TakeText(config.lpszProxy);
    settings.bypass = TakeText(config.lpszProxyBypass);
    return settings;
  }

  // What the automatic configuration says for address; nothing when it
  // cannot say (no script found, a script that fails).
  std::optional<win32::ProxyChoice> AutomaticProxy(const std::wstring& address) const {
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (userSettings_->autoDetect) {
      options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
      options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (!userSettings_->autoConfigUrl.empty()) {
      options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
      options.lpszAutoConfigUrl = userSettings_->autoConfigUrl.c_str();
    }
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO info{};
    if (!getProxyForUrl(session, address.c_str(), &options, &info)) return std::nullopt;
    win32::ProxyChoice choice;
    const bool named = info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    choice.proxy = TakeText(info.lpszProxy);
    choice.bypass = TakeText(info.lpszProxyBypass);
    if (!named) choice = {};
    return choice;
  }

  HMODULE module_ = nullptr;
  // The user's settings where the session does not find the proxy itself.
  std::optional<win32::ProxySettings> userSettings_;
};

// A WinHTTP handle, closed with its owner: also when the owner's
// constructor fails after it was opened.
class Handle {
 public:
  explicit Handle(const Session& session) : session_(session) {}
  ~Handle() {
    if (handle_ != nullptr) session_.closeHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  void Take(HINTERNET handle) { handle_ = handle; }
  HINTERNET Get() const { return handle_; }

 private:
  const Session& session_;
  HINTERNET handle_ = nullptr;
};

[[noreturn]] void Fail(const Session& session, DWORD code) { throw EHttpError(session.ErrorTextOf(code)); }

[[noreturn]] void FailLast(const Session& session) { Fail(session, GetLastError()); }

// The address as WinHTTP is to see it: without its fragment, and refused
// with a blank or a control character in it, as libcurl refuses it.
std::wstring RequestAddress(const Session& session, const Text& url) {
  const Text address = url.substr(0, url.find(u'#'));
  for (const char16_t c : address) {
    if (c <= u' ' || c == u'\x7F') Fail(session, ERROR_WINHTTP_INVALID_URL);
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

void SetNumber(const Session& session, HINTERNET handle, DWORD option, DWORD value) {
  if (!session.setOption(handle, option, &value, sizeof value)) FailLast(session);
}

// One GET of one address, up to the reply's head.
class Exchange {
 public:
  Exchange(const Session& session, const std::wstring& address, int32_t readTimeoutMs, const Text& contentType)
      : session_(session), connection_(session), request_(session) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!session.crackUrl(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) FailLast(session);
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
      Fail(session, ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring object = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) object = L"/";

    connection_.Take(session.connect(session.session, host.c_str(), parts.nPort, 0));
    if (connection_.Get() == nullptr) FailLast(session);
    // The address goes out as it is, as libcurl sends it; only the
    // characters beyond ASCII WinHTTP always sends percent-encoded.
    const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
                        (parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
    request_.Take(session.openRequest(connection_.Get(), L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    const HINTERNET request = request_.Get();
    if (request == nullptr) FailLast(session);
    session.ChooseProxyFor(request, address);

    // Redirects are followed by HttpClient::Get, which keeps them to http
    // and https; WinHTTP would follow some others.
    SetNumber(session, request, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER);
    // Resolving, connecting and sending keep WinHTTP's defaults; the read
    // time-out covers waiting for the head and for each part of the body.
    const int receive = readTimeoutMs > 0 ? readTimeoutMs : -1;
    if (!session.setTimeouts(request, 0, 60000, 30000, receive)) FailLast(session);
    SetNumber(session, request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(receive));

    std::wstring headers;
    if (!contentType.empty()) headers = L"Content-Type: " + std::wstring(win32::Wide(contentType)) + L"\r\n";
    if (!session.sendRequest(request, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                             static_cast<DWORD>(headers.size()), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !session.receiveResponse(request, nullptr)) {
      FailLast(session);
    }
    DWORD bytes = sizeof status_;
    if (!session.queryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &status_, &bytes, WINHTTP_NO_HEADER_INDEX)) {
      FailLast(session);
    }
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  DWORD Status() const { return status_; }

  // A text header of the reply, empty when it has none.
  std::wstring Header(DWORD which) const {
    DWORD bytes = 0;
    session_.queryHeaders(request_.Get(), which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                          &bytes, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) return {};
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (!session_.queryHeaders(request_.Get(), which, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &bytes,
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
      if (!session_.readData(request_.Get(), chunk, sizeof chunk, &got)) FailLast(session_);
      if (got == 0) return body;
      if (maxBytes != 0 && got > maxBytes - body.size()) {
        throw EHttpError(u"The reply is longer than " + IntToText(static_cast<int64_t>(maxBytes)) + u" bytes");
      }
      body.append(chunk, got);
    }
  }

 private:
  const Session& session_;
  // Closed in the reverse order: the request before its connection.
  Handle connection_;
  Handle request_;
  DWORD status_ = 0;
};

}  // namespace

HttpClient::HttpClient() : handle_(new Session) {}

HttpClient::~HttpClient() { delete static_cast<Session*>(handle_); }

Text HttpClient::Get(const Text& url) {
  const Session& session = *static_cast<Session*>(handle_);
  std::wstring address = RequestAddress(session, url);
  for (long redirects = 0;; ++redirects) {
    const Exchange exchange(session, address, ReadTimeoutMs, ContentType);
    const DWORD status = exchange.Status();
    const std::wstring location = IsRedirect(status) ? exchange.Header(WINHTTP_QUERY_LOCATION) : std::wstring();
    if (HandleRedirects && !location.empty()) {
      if (redirects == kMaxRedirects) Fail(session, ERROR_WINHTTP_REDIRECT_FAILED);
      const Text next = win32::FromWide(location.data(), location.size());
      address = Resolve(address, RequestAddress(session, next));
      const std::wstring scheme = address.substr(0, SchemeLength(address));
      if (_wcsicmp(scheme.c_str(), L"http:") != 0 && _wcsicmp(scheme.c_str(), L"https:") != 0) {
        Fail(session, ERROR_WINHTTP_REDIRECT_FAILED);
      }
      continue;
    }
    if (status >= 400) {
      const std::wstring line =
          exchange.Header(WINHTTP_QUERY_VERSION) + L" " + std::to_wstring(status) + L" " +
          exchange.Header(WINHTTP_QUERY_STATUS_TEXT);
      throw EHttpError(win32::FromWide(line.data(), line.size()));
    }
    return Utf8ToText(exchange.Body(MaxBodyBytes));
  }
}

}  // namespace platform
