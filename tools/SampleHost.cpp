// The sample host: loads libtolvane.so as a printer-configuration tool does,
// hands it the settings given on the command line, registers its port and
// event callbacks (which lead to the printer simulator), runs the life cycle
// and prints what the library answers.
//
//   tolvane_sample_host [--tool-type T] [--oem-co C] [--printer NAME]
//                       [--debug] [--log-file FILE] [--debug-folder DIR/]
//                       [--dispatch-ms N] [--firmware-url URL] [--window]
//                       [--library PATH]
//
// --dispatch-ms runs the host's message loop (TolvaneProcessMessages) for N
// milliseconds, during which the library's timer ticks; with --debug and a
// debug folder holding "Test01Falg.txt" a tick sends the version query.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "HostLibrary.h"
#include "PermissionTable.h"
#include "ShowCommandExports.h"
#include "ShowDiagnosticWindow.h"
#include "ShowFirmwareQuery.h"
#include "ShowFontDownload.h"
#include "PrinterSimulator.h"

namespace {

struct Options {
  std::string toolType = "POS";
  std::string oemCo = "Pos_FactoryTool";
  std::string printer = "E9";
  bool debug = false;
  bool window = false;
  std::string logFile;
  std::string debugFolder;
  std::string dispatchMs = "0";
  std::string firmwareUrl;
  std::string library = HostLibrary::DefaultPath();
};

void Usage() {
  std::cerr << "usage: tolvane_sample_host [--tool-type T] [--oem-co C] [--printer NAME]\n"
               "                           [--debug] [--log-file FILE] [--debug-folder DIR/]\n"
               "                           [--dispatch-ms N] [--firmware-url URL] [--window]\n"
               "                           [--library PATH]\n";
}

bool Parse(int argc, char** argv, Options& o) {
  const std::map<std::string, std::string*> valued = {
      {"--tool-type", &o.toolType},       {"--oem-co", &o.oemCo},
      {"--printer", &o.printer},          {"--log-file", &o.logFile},
      {"--debug-folder", &o.debugFolder}, {"--dispatch-ms", &o.dispatchMs},
      {"--firmware-url", &o.firmwareUrl},
      {"--library", &o.library}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--debug") {
      o.debug = true;
    } else if (arg == "--window") {
      o.window = true;
    } else if (auto it = valued.find(arg); it != valued.end() && i + 1 < argc) {
      *it->second = argv[++i];
    } else {
      return false;
    }
  }
  return o.dispatchMs.find_first_not_of("0123456789") == std::string::npos && !o.dispatchMs.empty();
}

const char* YesNo(TolvaneBool value) { return value ? "true" : "false"; }

// A result buffer with room for any path or text the library returns.
struct TextBuffer {
  TolvaneChar chars[4096] = {};
  std::string Utf8() const { return ToUtf8(HostText(chars)); }
};

void ShowFolders(const HostLibrary& lib) {
  using FolderExport = void TOLVANE_STDCALL(TolvaneBool*, TolvaneChar*);
  const std::pair<const char*, FolderExport*> exports[] = {
      {"Cmds_GetOcBasePath", TOLVANE_FN(lib, Cmds_GetOcBasePath)},
      {"Cmds_GetOcBaseUserDataPath", TOLVANE_FN(lib, Cmds_GetOcBaseUserDataPath)},
      {"Cmds_GetOcBaseUserDefined01Path", TOLVANE_FN(lib, Cmds_GetOcBaseUserDefined01Path)}};
  std::cout << "OEM data folders:\n";
  for (const auto& [name, fn] : exports) {
    TolvaneBool ok = 0;
    TextBuffer path;
    fn(&ok, path.chars);
    std::cout << "  " << name << ": " << YesNo(ok) << " \"" << path.Utf8() << "\"\n";
  }
}

// The commands of the printer protocol that the library builds and the
// simulated printer answers, as hexadecimal text.
void ShowCommands() {
  using Sim = PrinterSimulator;
  const std::pair<const char*, std::vector<uint8_t>> commands[] = {
      {"do \"font_download\"", Sim::DoCommand("font_download")},
      {"do \"reset_printer\"", Sim::DoCommand("reset_printer")},
      {"getval \"manu_id\"", Sim::GetValCommand("manu_id")},
      {"getval \"pack_length\"", Sim::GetValCommand("pack_length")},
      {"getval \"version\"", Sim::GetValCommand("version")},
      {"getkey 106 (bt_need_pwd), area 0", Sim::GetKeyCommand(106, 0)},
      {"getkey 115 (bt_small_app), area 0", Sim::GetKeyCommand(115, 0)},
  };
  std::cout << "Printer commands (hexadecimal):\n";
  for (const auto& [name, bytes] : commands) {
    std::cout << "  " << name << " (" << bytes.size() << " bytes): " << Sim::Hex(bytes) << "\n";
  }
}

// What the port calls answer now and what reached the printer.
void ShowPort(const HostLibrary& lib, const PrinterSimulator& printer) {
  int32_t state = 7;
  const TolvaneBool opened = TOLVANE_FN(lib, Cmds_OpenPort)(&state);
  std::cout << "Port: Cmds_OpenPort " << YesNo(opened) << " (state " << state
            << "), Cmds_IsPortOpen " << YesNo(TOLVANE_FN(lib, Cmds_IsPortOpen)()) << "\n";
  const auto records = printer.Records();
  std::cout << "  the printer received " << records.size() << " call(s)";
  if (records.empty()) std::cout << ": port calls wait until the library is ready";
  std::cout << "\n";
  for (const auto& r : records) {
    std::cout << "    " << PrinterSimulator::CallName(r.call) << " -> " << YesNo(r.result);
    if (!r.bytes.empty()) std::cout << " [" << PrinterSimulator::Hex(r.bytes) << "]";
    std::cout << "\n";
  }
}

// The catalogue's debug copies, which the readiness step writes into the
// debug folder while debugging is on.
void ShowDebugCopies(const std::string& debugFolder) {
  std::cout << "Catalogue copies in the debug folder \"" << debugFolder << "\":\n";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(debugFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("PrtMm", 0) == 0) std::cout << "  " << entry.path().string() << "\n";
  }
}

// The host's message loop for a while: the library's timer ticks in it.
void Dispatch(const HostLibrary& lib, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    TOLVANE_FN(lib, TolvaneProcessMessages)();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::cout << "Dispatched messages for " << milliseconds << " ms\n";
}

// The factory-tool variant keeps its folders under LOCALAPPDATA, which every
// Windows session has; on POSIX the sample host points it at the user's data
// folder when it is not set, so the folders do not land at the root.
void EnsureLocalAppData() {
  if (getenv("LOCALAPPDATA") != nullptr) return;
#if !defined(_WIN32)
  const char* data = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  std::string folder = data != nullptr ? data : std::string(home != nullptr ? home : "/tmp") + "/.local/share";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  setenv("LOCALAPPDATA", folder.c_str(), 1);
#endif
}

int Run(const Options& o) {
  EnsureLocalAppData();
  HostLibrary lib(o.library);
  const HostText toolType = FromUtf8(o.toolType), oemCo = FromUtf8(o.oemCo),
                       printer = FromUtf8(o.printer), logFile = FromUtf8(o.logFile),
                       debugFolder = FromUtf8(o.debugFolder);

  std::cout << "Loaded " << o.library << "\n";
  std::cout << "Ready after load: " << YesNo(TOLVANE_FN(lib, Cmds_GetAppIsReady)()) << "\n";
  TOLVANE_FN(lib, CmdsInit)();
  std::cout << "CmdsInit done\n";
  PrinterSimulator simulator;
  simulator.Register(RegistrationsOf(lib));
  std::cout << "Port and event callbacks registered (printer simulator)\n";

  TOLVANE_FN(lib, Cmds_SetToolType)(toolType.c_str());
  TOLVANE_FN(lib, Cmds_SetOemCo)(oemCo.c_str());
  if (!o.logFile.empty()) TOLVANE_FN(lib, Cmds_SetLogFile)(logFile.c_str());
  if (!o.debugFolder.empty()) TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(debugFolder.c_str());
  TOLVANE_FN(lib, Cmds_SetIsDebug)(o.debug ? 1 : 0);
  TOLVANE_FN(lib, Cmds_SetPrinterDefName)(printer.c_str());
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(printer.c_str());
  std::cout << "Settings: tool type \"" << o.toolType << "\", OEM company \"" << o.oemCo
            << "\", printer \"" << o.printer << "\", debug " << (o.debug ? "on" : "off") << "\n";

  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  std::cout << "Ready after Cmds_TrySetAppToReady: " << YesNo(TOLVANE_FN(lib, Cmds_GetAppIsReady)())
            << "\n";
  if (o.debug && !o.debugFolder.empty()) ShowDebugCopies(o.debugFolder);
  ShowPermissionTable(lib, o.printer, std::cout);
  ShowFolders(lib);
  ShowCommands();
  if (o.dispatchMs != "0") Dispatch(lib, std::stoi(o.dispatchMs));
  ShowPort(lib, simulator);
  ShowCommandExports(lib, o.printer, std::cout);
  ShowFontDownload(lib, simulator, std::cout);
  ShowFirmwareQuery(lib, o.firmwareUrl, o.printer, std::cout);
  if (o.window) ShowDiagnosticWindow(lib, std::cout);  // blocks until the window is closed

  TOLVANE_FN(lib, CmdsUnInit)();
  std::cout << "CmdsUnInit done; ready flag stays " << YesNo(TOLVANE_FN(lib, Cmds_GetAppIsReady)())
            << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  try {
    return Run(options);
  } catch (const TObjCmnException& e) {
    std::cerr << "library failure: " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "failure: " << e.what() << "\n";
  }
  return 1;
}
