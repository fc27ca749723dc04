#include "support/FuzzLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace fuzz {

void Broken(const char* what) {
  std::fprintf(stderr, "contract broken: %s\n", what);
  std::abort();
}

namespace {

// The host log of the run: a regular file (the library writes only to
// regular files), the one TOLVANE_FUZZ_HOST_LOG names (scripts/fuzz gives
// each target one in build-fuzz/logs/), else one of its own in /tmp.  A
// thread of the run's empties it every second, so that a long run does not
// fill the disk; the library appends each line to the file's end as it is
// then.
// Plain data: the emptying thread still runs while the program's objects
// are destroyed at its exit.
char g_logPath[4096] = "/tmp/tolvane-fuzz-log-XXXXXX";

void StartHostLog() {
  const char* given = std::getenv("TOLVANE_FUZZ_HOST_LOG");
  if (given != nullptr && *given != 0 && std::strlen(given) < sizeof g_logPath) {
    std::strcpy(g_logPath, given);
    const int file = open(g_logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) Broken("the host log named by TOLVANE_FUZZ_HOST_LOG could not be made");
    close(file);
  } else {
    const int file = mkstemp(g_logPath);
    if (file < 0) Broken("no host log file could be made");
    close(file);
  }
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (truncate(g_logPath, 0) != 0) Broken("the host log could not be emptied");
    }
  }).detach();
  const std::u16string path(g_logPath, g_logPath + std::strlen(g_logPath));
  Cmds_SetLogFile(Arg(path));
  Cmds_SetIsDebug(1);
}

}  // namespace

void StartReadyLibrary(bool hostLog) {
  static bool started = false;
  if (started) return;
  started = true;
  CmdsInit();
  Cmds_TrySetAppToReady();
  if (Cmds_GetAppIsReady() != 1) Broken("the library did not become ready");
  // Stops the supervisor before the program's own objects go.
  std::atexit([] { CmdsUnInit(); });
  if (hostLog) StartHostLog();
}

std::u16string HostText(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

uint8_t InputReader::Byte() { return at_ < size_ ? data_[at_++] : 0; }

int32_t InputReader::Int32() {
  uint32_t value = 0;
  // Collected unsigned, so a byte shifted into the top bit stays well defined: 01 02 00 00 gives
  // 513, and FF FF FF FF becomes -1.
  for (int shift = 0; shift < 32; shift += 8) value |= static_cast<uint32_t>(Byte()) << shift;
  return static_cast<int32_t>(value);
}

std::string InputReader::Bytes(size_t count) {
  const size_t n = std::min(count, size_ - at_);
  std::string bytes(reinterpret_cast<const char*>(data_ + at_), n);
  at_ += n;
  return bytes;
}

std::string InputReader::Rest() { return Bytes(size_ - at_); }

namespace {

std::optional<InputReader> g_reads;
std::function<void()> g_usedUp;
std::vector<PortRead> g_readLog;
size_t g_writes = 0;

TolvaneBool TOLVANE_STDCALL IsPortOpen() { return 1; }

// Serves as both the open and the close callback and keeps no state, so IsPortOpen still answers 1
// after a close.
TolvaneBool TOLVANE_STDCALL OpenOrClose(int32_t* state) {
  *state = 1;
  return 1;
}

TolvaneBool TOLVANE_STDCALL WriteData(const uint8_t*, int32_t) {
  ++g_writes;
  return 1;
}

TolvaneBool AnswerRead(uint8_t* buf, int32_t expectLen, int32_t* actualLen) {
  InputReader& in = *g_reads;
  if (in.Empty()) {
    *actualLen = 0;
    if (g_usedUp) std::exchange(g_usedUp, nullptr)();
    return 0;
  }
  const uint8_t head = in.Byte();
  const std::string bytes = in.Bytes(std::min<size_t>(in.Byte(), static_cast<size_t>(expectLen)));
  std::memcpy(buf, bytes.data(), bytes.size());
  const int32_t placed = static_cast<int32_t>(bytes.size());
  switch ((head >> 1) & 3) {
    case 0: *actualLen = placed; break;
    case 1: *actualLen = placed + in.Byte(); break;
    case 2: *actualLen = -static_cast<int32_t>(in.Byte()); break;
    default: *actualLen = in.Int32(); break;
  }
  return head & 1;
}

TolvaneBool TOLVANE_STDCALL ReadData(uint8_t* buf, int32_t expectLen, int32_t* actualLen) {
  if (expectLen < 0) Broken("a read asked for a negative count");
  const TolvaneBool result = AnswerRead(buf, expectLen, actualLen);
  const size_t shown = std::min<size_t>(static_cast<size_t>(expectLen), 8);
  g_readLog.push_back({g_writes, expectLen, result != 0, *actualLen,
                       std::string(reinterpret_cast<const char*>(buf), shown)});
  return result;
}

// Every text comes as its bytes, a pointer to its count and the count; an
// empty one as nil and 0.
void CheckText(const uint8_t* bytes, const int32_t* countPtr, int32_t count) {
  if (countPtr == nullptr || *countPtr != count || count < 0) Broken("an event text's count");
  if ((bytes == nullptr) != (count == 0)) Broken("an event text's bytes");
}

TolvaneBool TOLVANE_STDCALL Event(uint8_t* t0, int32_t* p0, int32_t n0, uint8_t*, int32_t* onePtr, int32_t one,
                                  int32_t codeA, int32_t* codeB, int32_t* kind, int32_t* zero1, int32_t* zero2,
                                  uint8_t* t1, int32_t* p1, int32_t n1, uint8_t* t2, int32_t* p2, int32_t n2,
                                  uint8_t* t3, int32_t* p3, int32_t n3, uint8_t* t4, int32_t* p4, int32_t n4,
                                  uint8_t* t5, int32_t* p5, int32_t n5, uint8_t* t6, int32_t* p6, int32_t n6) {
  CheckText(t0, p0, n0);
  CheckText(t1, p1, n1);
  CheckText(t2, p2, n2);
  CheckText(t3, p3, n3);
  CheckText(t4, p4, n4);
  CheckText(t5, p5, n5);
  CheckText(t6, p6, n6);
  if (*onePtr != 1 || one != 1 || codeA != 2 || *codeB != 1 || *zero1 != 0 || *zero2 != 0) {
    Broken("an event's fixed values");
  }
  if (*kind < 1 || *kind > 4) Broken("an event's kind");
  return 1;
}

}  // namespace

void FuzzPort::Begin(const uint8_t* data, size_t size, std::function<void()> usedUp) {
  static const bool registered = [] {
    Cmds_RegIoIsPortOpen(&IsPortOpen);
    Cmds_RegIoOpenPort(&OpenOrClose);
    Cmds_RegIoClosePort(&OpenOrClose);
    Cmds_RegIoWriteData(&WriteData);
    Cmds_RegIoReadData(&ReadData);
    Cmds_RegCommunicationED(&Event);
    return true;
  }();
  (void)registered;
  g_reads.emplace(data, size);
  g_usedUp = std::move(usedUp);
  g_readLog.clear();
  g_writes = 0;
}

const std::vector<PortRead>& FuzzPort::Reads() { return g_readLog; }

}  // namespace fuzz
