// Drives hosts that end while the library's worker is inside their event
// callback.  For each C host program named on the command line (tests/chost,
// in the folder of this program) it runs two processes, one after the other:
//
//   end-in-event  returns from its main, without CmdsUnInit, while the
//                 worker is inside its event callback and so holds the
//                 machine-wide event mutex
//   main          a download that gets all its events, and a CmdsUnInit
//                 that returns: the abandoned mutex is taken over
//
// Each must end with status 0 (the number of its failed checks; a crash
// gives its code) within a deadline that only guards against a hang: a host
// still running then is ended, and the probe fails.  Both run in a job that
// ends them with the probe, however the probe ends, so that no host of it
// outlives the test holding the event mutex.  The probe's status is the
// number of failures.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolders.h"

namespace {

constexpr DWORD kDeadlineMs = 60000;

std::wstring Wide(const std::string& text) { return std::filesystem::path(text).wstring(); }

// The program of that name in this program's folder.
std::wstring BesideThisProgram(const std::string& name) {
  wchar_t path[MAX_PATH] = {};
  const std::wstring self(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return self.substr(0, self.find_last_of(L"\\/") + 1) + Wide(name);
}

// A job whose processes end when its last handle closes: with the probe.
HANDLE MakeJob() {
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// Runs program with scenario in job, with this probe's output; what went
// wrong, or nothing.
std::string RunHost(HANDLE job, const std::string& program, const std::string& scenario) {
  const std::string what = program + " " + scenario;
  std::wstring line = L"\"" + BesideThisProgram(program) + L"\" " + Wide(scenario);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::printf("event-callback-end-probe: %s\n", what.c_str());
  std::fflush(stdout);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                      &startup, &process)) {
    return what + ": cannot be started, system error " + std::to_string(GetLastError());
  }
  std::string failure;
  if (!AssignProcessToJobObject(job, process.hProcess)) {
    TerminateProcess(process.hProcess, 1);
    failure = what + ": cannot join the job, system error " + std::to_string(GetLastError());
  } else {
    ResumeThread(process.hThread);
    if (WaitForSingleObject(process.hProcess, kDeadlineMs) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
      failure = what + ": still running after " + std::to_string(kDeadlineMs / 1000) + " s, ended";
    } else {
      DWORD status = 0;
      GetExitCodeProcess(process.hProcess, &status);
      char code[16];
      std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(status));
      if (status != 0) failure = what + ": ended with status " + code;
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return failure;
}

// A font file for the downloads: its path, empty when none can be written.
std::string WriteFontFile(const std::string& folder) {
  if (folder.empty()) return {};
  const std::string path = folder + kHostDelimiter + "font.bin";
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 2500; ++i) out.put(static_cast<char>(i * 7 + 1));
  return out.good() ? path : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  if (argc < 2) {
    std::fprintf(stderr, "usage: event-callback-end-probe HOST.exe...\n");
    return 100;
  }
  // The hosts inherit the standard handles.
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    SetHandleInformation(GetStdHandle(which), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  // A named mutex goes with its last handle: held here, as other hosts of
  // the machine hold it, the mutex that an ending host leaves abandoned
  // stays so for the next host to take over.
  const HANDLE eventMutex = CreateMutexW(nullptr, FALSE, L"CED_Mutex_EAB51DB13819401C8A286A5ACFB36558");
  if (eventMutex == nullptr) {
    std::fprintf(stderr, "event-callback-end-probe: no event mutex, system error %lu\n", GetLastError());
    return 100;
  }
  const HANDLE job = MakeJob();
  if (job == nullptr) {
    std::fprintf(stderr, "event-callback-end-probe: no job, system error %lu\n", GetLastError());
    return 100;
  }
  const std::string folder = NewTempFolder("tolvane-event-end-");
  const std::string font = WriteFontFile(folder);
  if (font.empty()) {
    std::fprintf(stderr, "event-callback-end-probe: cannot write the font file\n");
    return 100;
  }
  SetEnvironmentVariableW(L"TOLVANE_END_HOST_FONT", Wide(font).c_str());
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    for (const char* scenario : {"end-in-event", "main"}) {
      const std::string failure = RunHost(job, argv[i], scenario);
      if (failure.empty()) continue;
      std::fprintf(stderr, "event-callback-end-probe: FAILED: %s\n", failure.c_str());
      ++failures;
    }
  }
  // The ending host's worker had the file open until its process ended.
  DeleteFileA(font.c_str());
  RemoveDirectoryA(folder.c_str());
  CloseHandle(eventMutex);
  if (failures == 0) std::printf("event-callback-end-probe: every host ended as it should\n");
  return failures;
}
