// The library's export table: every export by its exact name, and nothing
// else visible but the exception class that Tolvane.h defines.
#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>

#include "HostFixture.h"

namespace {

const char* const kExports[] = {
    "CmdsInit",
    "Cmds_TrySetAppToReady",
    "Cmds_GetAppIsReady",
    "CmdsUnInit",
    "Cmds_SetPrinterDefName",
    "Cmds_SetPrinterBasName",
    "Cmds_SetToolType",
    "Cmds_SetOemCo",
    "Cmds_SetBaseDbgPath",
    "Cmds_SetLogFile",
    "Cmds_SetIsDebug",
    "Cmn_GetHexadecimalStrNum",
    "Cmn_HexadecimalStrToBytes",
    "Cmn_BytesToStrByCharUntilZero",
    "Cmds_GetOcBasePath",
    "Cmds_GetOcBaseUserDataPath",
    "Cmds_GetOcBaseUserDefined01Path",
    "Cmds_GetPermissionByNo",
    "Cmds_DoAfterInitPara_SetPermission",
    "Cmds_GetPermission_Ethernet_GetType",
    "Cmds_RegIoIsPortOpen",
    "Cmds_RegIoOpenPort",
    "Cmds_RegIoClosePort",
    "Cmds_RegIoWriteData",
    "Cmds_RegIoReadData",
    "Cmds_RegIoReadBuf",
    "Cmds_RegIoReadDataEOF",
    "Cmds_RegIoReadBufEOF",
    "Cmds_RegCommunicationED",
    "Cmds_IsPortOpen",
    "Cmds_OpenPort",
    "Cmds_ClosePort",
    "Cmds_WriteData",
    "Cmds_ReadData",
    "Cmds_ReadBuf",
    "Cmds_ReadDataEOF",
    "Cmds_ReadBufEOF",
    "Cmds_PrtDown_FontLib_font_download",
    "Cmds_PrtDown_FontLib_font_download__Stop",
    "TolvaneProcessMessages",
    "Cmds_GetCommandHexStr_ByKey",
    "Cmds_GetCommandHexStr_ByKey_WithArea",
    "Cmds_GetCommandHexStr_Ethernet_Get",
    "Cmds_GetCommandResult_Ethernet_Get",
    "Cmds_PrtExecuteCmd_PrintConfigInfo",
    "Cmds_PrtExecuteCmd_GetVal",
    "Cmds_PrtExecuteCmdByNo",
    "Cmds_DoTest",
    "Cmds_TransformPrtName",
    "Cmds_TransformPrtMapModel",
    "Cmds_Bytes_To_HexadecimalStr",
    "Cmds_GetPrtFirmwareLastOutputInfo",
    "Cmds_ShowForm",
};

#if defined(_WIN32)
// The names of the loaded library's export table, read from its image.
std::set<std::string> DefinedSymbols() {
  std::set<std::string> names;
  const auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleW(L"Tolvane.dll"));
  if (base == nullptr) return names;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (entry.VirtualAddress == 0) return names;
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
  const auto* nameOffsets = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    names.insert(reinterpret_cast<const char*>(base + nameOffsets[i]));
  }
  return names;
}
#else
// Defined dynamic symbols of the library, as `nm -D --defined-only` lists them.
std::set<std::string> DefinedSymbols() {
  std::set<std::string> symbols;
  const std::string command = std::string("nm -D --defined-only ") + TOLVANE_LIBRARY_PATH;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return symbols;
  char line[1024];
  while (fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t last = text.rfind(' ');
    if (last != std::string::npos) symbols.insert(text.substr(last + 1));
  }
  pclose(pipe);
  return symbols;
}
#endif

}  // namespace

TEST_F(HostTest, EveryExportResolvesByItsName) {
  for (const char* name : kExports) EXPECT_TRUE(lib.Has(name)) << name;
}

// On Windows the export table holds the exports under their plain names
// alone: no stdcall decoration ("@N"), no leading underscore, and nothing of
// the exception class, whose type the host matches by its name.
TEST_F(HostTest, OnlyTheExportsAndTheExceptionClassAreVisible) {
  std::set<std::string> expected(std::begin(kExports), std::end(kExports));
  for (const std::string& symbol : DefinedSymbols()) {
    if (expected.erase(symbol) == 1) continue;
    // The exception class is defined in Tolvane.h, so its type information
    // is shared with the host (so that hosts catch it by type).
    const bool exceptionClass = symbol.find("16TObjCmnException") != std::string::npos;
    EXPECT_TRUE(exceptionClass) << "unexpected visible symbol " << symbol;
  }
  EXPECT_TRUE(expected.empty()) << "missing: " << *expected.begin();
}

#if !defined(_WIN32)
namespace {

// The functions Tolvane.h declares with TOLVANE_API: the one list from which
// the Windows build writes its module-definition file.
std::set<std::string> DeclaredExports() {
  const std::string header = ReadFile(TOLVANE_SOURCE_DIR "/Src/runtime/Tolvane.h");
  const std::regex declaration(R"(TOLVANE_API[^;{]*?TOLVANE_STDCALL\s*([A-Za-z_]\w*)\s*\()");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration); it != std::sregex_iterator();
       ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// The global patterns of the version script: names, or prefixes ending in "*".
std::vector<std::string> VersionScriptPatterns() {
  const std::string script = ReadFile(TOLVANE_SOURCE_DIR "/Src/exports.map");
  const std::string globals = script.substr(script.find("global:"), script.find("extern") - script.find("global:"));
  const std::regex pattern(R"(([A-Za-z_]\w*\*?);)");
  std::vector<std::string> patterns;
  for (auto it = std::sregex_iterator(globals.begin(), globals.end(), pattern); it != std::sregex_iterator(); ++it) {
    patterns.push_back((*it)[1]);
  }
  return patterns;
}

bool Matches(const std::string& name, const std::string& pattern) {
  if (!pattern.empty() && pattern.back() == '*') return name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return name == pattern;
}

}  // namespace

// The header, this table and the version script agree; the Windows build
// checks its export table against the same table.
TEST_F(HostTest, TheHeaderDeclaresExactlyTheExportsAndTheVersionScriptKeepsEach) {
  EXPECT_EQ(DeclaredExports(), std::set<std::string>(std::begin(kExports), std::end(kExports)));
  const std::vector<std::string> patterns = VersionScriptPatterns();
  ASSERT_FALSE(patterns.empty());
  for (const std::string& name : DeclaredExports()) {
    EXPECT_TRUE(std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return Matches(name, p); }))
        << name << " is not kept by Src/exports.map";
  }
}
#endif
