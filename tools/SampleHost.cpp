// The sample host: loads libtolvane.so as a printer-configuration tool does,
// hands it the settings given on the command line, runs the life cycle and
// prints what the library answers.
//
//   tolvane_sample_host [--tool-type T] [--oem-co C] [--printer NAME]
//                       [--debug] [--log-file FILE] [--debug-folder DIR/]
//                       [--library PATH]
#include <cstring>
#include <iostream>
#include <map>
#include <string>

#include "HostLibrary.h"

namespace {

struct Options {
  std::string toolType = "POS";
  std::string oemCo = "Pos_FactoryTool";
  std::string printer = "E9";
  bool debug = false;
  std::string logFile;
  std::string debugFolder;
  std::string library = TOLVANE_LIBRARY_PATH;
};

void Usage() {
  std::cerr << "usage: tolvane_sample_host [--tool-type T] [--oem-co C] [--printer NAME]\n"
               "                           [--debug] [--log-file FILE] [--debug-folder DIR/]\n"
               "                           [--library PATH]\n";
}

bool Parse(int argc, char** argv, Options& o) {
  const std::map<std::string, std::string*> valued = {
      {"--tool-type", &o.toolType},       {"--oem-co", &o.oemCo},
      {"--printer", &o.printer},          {"--log-file", &o.logFile},
      {"--debug-folder", &o.debugFolder}, {"--library", &o.library}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--debug") {
      o.debug = true;
    } else if (auto it = valued.find(arg); it != valued.end() && i + 1 < argc) {
      *it->second = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

const char* YesNo(TolvaneBool value) { return value ? "true" : "false"; }

// A result buffer with room for any path or text the library returns.
struct TextBuffer {
  TolvaneChar chars[4096] = {};
  std::string Utf8() const { return ToUtf8(std::u16string(chars)); }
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

int Run(const Options& o) {
  HostLibrary lib(o.library);
  const std::u16string toolType = FromUtf8(o.toolType), oemCo = FromUtf8(o.oemCo),
                       printer = FromUtf8(o.printer), logFile = FromUtf8(o.logFile),
                       debugFolder = FromUtf8(o.debugFolder);

  std::cout << "Loaded " << o.library << "\n";
  std::cout << "Ready after load: " << YesNo(TOLVANE_FN(lib, Cmds_GetAppIsReady)()) << "\n";
  TOLVANE_FN(lib, CmdsInit)();
  std::cout << "CmdsInit done\n";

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
  std::cout << "Ready after Cmds_TrySetAppToReady: "
            << YesNo(TOLVANE_FN(lib, Cmds_GetAppIsReady)()) << "\n";
  ShowFolders(lib);

  TOLVANE_FN(lib, CmdsUnInit)();
  std::cout << "CmdsUnInit done; ready flag stays "
            << YesNo(TOLVANE_FN(lib, Cmds_GetAppIsReady)()) << "\n";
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
