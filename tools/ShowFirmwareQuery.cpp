/*
 * Hands one address and one model name to the library's firmware export, then prints its verdict
 * and the five texts, whether or not the query was accepted.
 */
#include "ShowFirmwareQuery.h"

#include <vector>

void ShowFirmwareQuery(const HostLibrary& lib, const std::string& baseUrl, const std::string& model,
                       std::ostream& out) {
  if (baseUrl.empty()) {
    out << "Firmware query: no web-service address given, nothing asked\n";
    return;
  }
  const HostText base = FromUtf8(baseUrl), name = FromUtf8(model);
  // The library bounds each output to 65536 characters.
  std::vector<std::vector<TolvaneChar>> buffers(5, std::vector<TolvaneChar>(65537, 0));
  const TolvaneBool accepted = TOLVANE_FN(lib, Cmds_GetPrtFirmwareLastOutputInfo)(
      base.c_str(), name.c_str(), buffers[0].data(), buffers[1].data(), buffers[2].data(),
      buffers[3].data(), buffers[4].data());
  out << "Firmware query for \"" << model << "\": " << (accepted ? "accepted" : "not accepted") << "\n";
  // Kept in the order of the buffers in the call above: labels[2], "Err", names buffers[2]. A
  // buffer the export leaves untouched is still all zeros and prints as empty quotes.
  const char* const labels[] = {"Ver", "Addr", "Err", "Url", "Reply"};
  for (size_t i = 0; i < buffers.size(); ++i) {
    out << "  " << labels[i] << ": \"" << ToUtf8(HostText(buffers[i].data())) << "\"\n";
  }
}
