// The sample host runs the life cycle against the printer simulator and shows
// the printer commands.
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "HostFixture.h"
#if !defined(_WIN32)
#include "DisplayClient.h"
#include "XvfbServer.h"
#endif

namespace {

// The sample host's output and exit status.
std::pair<std::string, int> RunSampleHost(const std::string& arguments) {
  const std::string command = BesideThisProgram(TOLVANE_SAMPLE_HOST_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char chunk[4096];
  size_t n;
  while (pipe != nullptr && (n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  const int status = pipe == nullptr ? -1 : pclose(pipe);
#if defined(_WIN32)
  return {output, status};  // the program's exit code
#else
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
#endif
}

#if defined(_WIN32)
// Whether the process was started by this one, directly or through others
// (the sample host runs under the shell that popen starts).
bool StartedByThisProcess(DWORD pid) {
  std::map<DWORD, DWORD> parents;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    parents[entry.th32ProcessID] = entry.th32ParentProcessID;
  }
  CloseHandle(snapshot);
  // A few generations at most: a reused identifier could make a cycle.
  for (int generation = 0; generation < 8 && parents.count(pid) != 0; ++generation) {
    pid = parents[pid];
    if (pid == GetCurrentProcessId()) return true;
  }
  return false;
}

struct WindowSearch {
  std::wstring title;
  HWND found = nullptr;

  static BOOL CALLBACK Visit(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (IsWindowVisible(window) && search.title == text && StartedByThisProcess(pid)) {
      search.found = window;
      return FALSE;
    }
    return TRUE;
  }
};
#endif

// Closes the window of that title that a program started by this test shows,
// as the user does on its close box; false while there is none.  Other test
// processes show windows of the same title on the same display at the same
// time: those are not this test's to close.
bool CloseTheWindowOf(const std::string& title) {
#if defined(_WIN32)
  WindowSearch search{std::wstring(title.begin(), title.end())};
  EnumWindows(&WindowSearch::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found != nullptr && PostMessageW(search.found, WM_SYSCOMMAND, SC_CLOSE, 0);
#else
  const char* display = getenv("DISPLAY");
  return display != nullptr && AskToClose(display, title) > 0;
#endif
}

}  // namespace

TEST_F(HostTest, TheSampleHostRegistersItsCallbacksAndShowsTheCommands) {
  TempFolder folder;
  ScopedEnv appData("LOCALAPPDATA", folder.Path());
  const auto [output, status] = RunSampleHost("");
  EXPECT_EQ(status, 0) << output;
  for (const char* line : {
           "Port and event callbacks registered (printer simulator)\n",
           "  do \"font_download\" (27 bytes): 1B 1C 26 20 56 31 20 64 6F 20 22 66 6F 6E 74 5F 64 "
           "6F "
           "77 6E 6C 6F 61 64 22 0D 0A\n",
           "  getkey 106 (bt_need_pwd), area 0 (19 bytes): 1B 1C 26 20 56 31 20 67 65 74 6B 65 79 "
           "0D "
           "0A 00 6A 00 01\n",
           "Ready after Cmds_TrySetAppToReady: true\n",
           "Port: Cmds_OpenPort true (state 1), Cmds_IsPortOpen true\n",
           "  the printer received 2 call(s)\n",
       }) {
    EXPECT_NE(output.find(line), std::string::npos) << line << "\nin:\n" << output;
  }
}

TEST_F(HostTest, TheSampleHostShowsTheModelsPermissionsAndTheCatalogueCopies) {
  TempFolder folder;
  ScopedEnv appData("LOCALAPPDATA", folder.Path());
  const auto [output, status] = RunSampleHost("--printer S86Q --debug --log-file " +
                                              folder.File("host.log") + " --debug-folder " +
                                              folder.Prefix());
  EXPECT_EQ(status, 0) << output;
  for (const std::string& line : {
           std::string("Permissions of \"S86Q\":\n"),
           std::string("    0304000001  value  1  Found 1\n"),
           std::string("    0121000003  value  0  Found 0\n"),
           std::string("    0301000001  value  0  Found 1  Tip:[0]表示[未知或自定义处理],[1]表示"
                       "[UTILITIES__R_SELFPRINT],[2]表示[SELFTEST],[3]表示[1b 1b 00]\n"),
           std::string("  Ethernet get-type: 0\n"),
           "  " + folder.File("PrtMm") + "\n",
       }) {
    EXPECT_NE(output.find(line), std::string::npos) << line << "\nin:\n" << output;
  }
}

TEST_F(HostTest, TheSampleHostRunsTheTimedQueryWhileItDispatches) {
  TempFolder folder;
  ScopedEnv appData("LOCALAPPDATA", folder.Path());
  const std::string renamed = PlaceTheTimersMarker(folder);
  const auto [output, status] =
      RunSampleHost("--debug --log-file " + folder.File("host.log") + " --debug-folder " +
                    folder.Prefix() + " --dispatch-ms 1500");
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Exists(renamed)) << output;
}

TEST_F(HostTest, TheSampleHostRejectsUnknownOptions) {
  const auto [output, status] = RunSampleHost("--dispatch-ms soon");
  EXPECT_EQ(status, 2);
  EXPECT_NE(output.find("usage:"), std::string::npos);
}

// With --window the sample host shows the diagnostic window, waits until the
// user has closed it, and then goes on to shut the library down.  (The
// Windows suite runs with its own Xvfb as DISPLAY.)
TEST_F(HostTest, TheSampleHostShowsTheWindowAndGoesOnOnceItIsClosed) {
  TempFolder folder;
  ScopedEnv appData("LOCALAPPDATA", folder.Path());
#if !defined(_WIN32)
  XvfbServer xvfb;
  if (!xvfb.Started()) GTEST_SKIP() << "Xvfb cannot start here";
  ScopedEnv display("DISPLAY", xvfb.Display());
#endif
  std::atomic<bool> over{false};
  std::thread user([&] {
    while (!over && !CloseTheWindowOf("Printer")) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  const auto [output, status] = RunSampleHost("--window");
  over = true;
  user.join();
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Firmware query: no web-service address given, nothing asked\n"
                        "Diagnostic window (Cmds_ShowForm \"UltPrinter\"): shown and closed\n"
                        "CmdsUnInit done; ready flag stays true\n"),
            std::string::npos)
      << output;
}
