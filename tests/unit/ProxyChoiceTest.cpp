// The proxy a request takes where WinHTTP does not find it by itself: the
// user's Internet settings, with the automatic configuration first where
// they ask for it.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include "platform/win32/ProxyChoice.h"

using platform::win32::ChooseProxy;
using platform::win32::ProxyChoice;
using platform::win32::ProxySettings;

TEST(ProxyChoice, TheUsersSettingsChooseTheWayOut) {
  const ProxyChoice direct{};
  const ProxyChoice fixed{L"proxy.corp:8080", L"<local>;*.corp"};
  const ProxyChoice scripted{L"pac.proxy:3128", L""};
  const struct {
    const char* name;
    ProxySettings settings;
    std::optional<ProxyChoice> automatic;  // what the automatic configuration gave
    bool asksAutomatic;
    ProxyChoice chosen;
  } cases[] = {
      {"no settings", {}, std::nullopt, false, direct},
      {"a fixed proxy and its bypass list", {false, L"", fixed.proxy, fixed.bypass}, std::nullopt, false, fixed},
      {"detected", {true, L"", L"", L""}, scripted, true, scripted},
      {"a script", {false, L"http://wpad/proxy.pac", L"", L""}, scripted, true, scripted},
      {"the script says direct, over a fixed proxy", {true, L"", fixed.proxy, fixed.bypass}, direct, true, direct},
      {"detection failed, a fixed proxy", {true, L"", fixed.proxy, fixed.bypass}, std::nullopt, true, fixed},
      {"the script failed, nothing fixed", {false, L"http://wpad/proxy.pac", L"", L""}, std::nullopt, true, direct},
      {"no automatic configuration asked", {false, L"", fixed.proxy, fixed.bypass}, scripted, false, fixed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::win32::UsesAutomaticConfiguration(c.settings), c.asksAutomatic) << c.name;
    EXPECT_TRUE(ChooseProxy(c.settings, c.automatic) == c.chosen) << c.name;
  }
}
#endif
