#include "platform/win32/ProxyChoice.h"

namespace platform::win32 {

bool UsesAutomaticConfiguration(const ProxySettings& settings) {
  return settings.autoDetect || !settings.autoConfigUrl.empty();
}

ProxyChoice ChooseProxy(const ProxySettings& settings, const std::optional<ProxyChoice>& automatic) {
  if (UsesAutomaticConfiguration(settings) && automatic) return *automatic;
  if (!settings.proxy.empty()) return {settings.proxy, settings.bypass};
  return {};
}

}  // namespace platform::win32
