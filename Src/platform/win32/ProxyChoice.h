// Which proxy a request takes on a system whose WinHTTP cannot find it by
// itself (before Windows 8.1): the user's Internet settings decide, as they
// do for the system's browser.
#pragma once

#include <optional>
#include <string>

namespace platform::win32 {

// The user's Internet settings, as WinHttpGetIEProxyConfigForCurrentUser
// gives them.
struct ProxySettings {
  bool autoDetect = false;     // find the configuration on the network
  std::wstring autoConfigUrl;  // the address of a configuration script
  std::wstring proxy;          // a fixed proxy ("host:port", or per scheme)
  std::wstring bypass;         // the addresses that go without it
};

// A request's way out: through proxy, except for the addresses of bypass,
// or, with an empty proxy, straight to the server.
struct ProxyChoice {
  std::wstring proxy;
  std::wstring bypass;

  bool operator==(const ProxyChoice&) const = default;
};

// Whether the automatic configuration is to be asked for the request's
// proxy: the settings ask to detect it or name its script.
bool UsesAutomaticConfiguration(const ProxySettings& settings);

// The way out for one request: what the automatic configuration gave, when
// it was asked and gave an answer (a direct way included); otherwise, also
// when it failed, the fixed proxy and bypass list of the settings as they
// are given; without one, straight to the server.
ProxyChoice ChooseProxy(const ProxySettings& settings, const std::optional<ProxyChoice>& automatic);

}  // namespace platform::win32
