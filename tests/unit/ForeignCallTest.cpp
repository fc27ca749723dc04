// Calls into code that is not the library's: what a callee raises leaves as
// a C++ exception at the call, and the call leaves the thread as it found it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Exceptions.h"
#include "platform/ForeignCall.h"
#include "UnitText.h"

#if defined(_WIN32)
#include "platform/win32/Win32.h"
#endif

namespace {

TEST(ForeignCall, AnswersWhatTheCalleeAnswersAndPassesItsCppExceptions) {
  EXPECT_EQ(platform::CallForeign([] { return 7; }), 7);
  EXPECT_THROW(platform::CallForeign([]() -> int { throw std::runtime_error("host"); }),
               std::runtime_error);
  // Nested calls, as when a host's callback calls the library, which calls
  // a callback again.
  EXPECT_EQ(platform::CallForeign([] { return platform::CallForeign([] { return 3; }) + 1; }), 4);
}

#if defined(_WIN32)

void* ChainHead() {
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetChainHead(void* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

// What CallForeign throws for the structured exception that raise raises.
std::string MessageOfRaising(void (*raise)()) {
  try {
    platform::CallForeign(raise);
  } catch (const platform::Exception& e) {
    return U8(e.Message());
  }
  return "nothing";
}

volatile int* volatile g_nowhere = reinterpret_cast<int*>(16);

// Recurses until the stack is used up (the limit only keeps the compiler
// from calling it endless).
volatile int g_limit = 1 << 30;

int Deeper(int depth) {
  volatile char pad[4096];
  pad[0] = static_cast<char>(depth);
  return depth < g_limit ? Deeper(depth + 1) + pad[0] : 0;
}

TEST(ForeignCall, TakesEveryStructuredExceptionOfTheCalleeAsItsFailure) {
  void* const head = ChainHead();
  struct Case {
    const char* what;
    void (*raise)();
    const char* message;
  };
  const Case cases[] = {
      {"a Delphi exception", [] { RaiseException(0x0EEDFADE, EXCEPTION_NONCONTINUABLE, 0, nullptr); },
       "External exception 0EEDFADE"},
      {"an MSVC C++ exception", [] { RaiseException(0xE06D7363, EXCEPTION_NONCONTINUABLE, 0, nullptr); },
       "External exception E06D7363"},
      {"an access violation", [] { *g_nowhere = 1; }, "External exception C0000005"},
      {"the library's own failure, with its text",
       [] {
         static const wchar_t text[] = L"CmnException:ERRNO:20200711_134901";
         const ULONG_PTR parameters[2] = {reinterpret_cast<ULONG_PTR>(text), 34};
         RaiseException(0xE0544C56, EXCEPTION_NONCONTINUABLE, 2, parameters);
       },
       "CmnException:ERRNO:20200711_134901"},
      {"an overflow of the stack", [] { Deeper(0); }, "External exception C00000FD"},
      {"a second overflow of the stack", [] { Deeper(0); }, "External exception C00000FD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOfRaising(c.raise), c.message) << c.what;
    EXPECT_EQ(ChainHead(), head) << "the handler chain after " << c.what;
  }
}

TEST(ForeignCall, GivesTheHandlerChainBackWhenACppExceptionOfTheCalleePasses) {
  void* const head = ChainHead();
  const struct {
    const char* what;
    void (*call)();
  } cases[] = {
      {"one call", [] { platform::CallForeign([] { throw std::runtime_error("host"); }); }},
      // A host's callback that calls the library, which calls a callback.
      {"nested calls",
       [] { platform::CallForeign([] { platform::CallForeign([] { throw std::runtime_error("host"); }); }); }},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(c.call(), std::runtime_error) << c.what;
    EXPECT_EQ(ChainHead(), head) << "the handler chain after " << c.what;
    // A head left in a dead frame would take the next structured exception
    // of the process there.
    SetChainHead(head);
  }
}

TEST(ForeignCall, LeavesTheCalleesOwnHandlersToIt) {
  // A callee that handles its structured exception itself answers normally.
  const int answer = platform::CallForeign([] {
    int value = 0;
    try {
      platform::CallForeign([] { RaiseException(0x0EEDFADE, 0, 0, nullptr); });
    } catch (const platform::Exception&) {
      value = 5;
    }
    return value;
  });
  EXPECT_EQ(answer, 5);
}

// Takes a raise inside CallForeign; called from the register test below.
extern "C" __attribute__((noinline, used)) void TolvaneTestRaiseInsideCallForeign() {
  try {
    platform::CallForeign([] { RaiseException(0x0EEDFADE, EXCEPTION_NONCONTINUABLE, 0, nullptr); });
  } catch (const platform::Exception&) {
  }
}

TEST(ForeignCall, KeepsTheRegistersItsCallerKeeps) {
  // The callee's frames are left by a jump, not by their returns: the
  // registers that a caller may keep across any call must still be its own.
  uint32_t ebx = 0, esi = 0, edi = 0;
  __asm__ volatile(
      "movl $0x11111111, %%ebx\n\t"
      "movl $0x22222222, %%esi\n\t"
      "movl $0x33333333, %%edi\n\t"
      "call _TolvaneTestRaiseInsideCallForeign\n\t"
      "movl %%ebx, %0\n\t"
      "movl %%esi, %1\n\t"
      "movl %%edi, %2"
      : "=m"(ebx), "=m"(esi), "=m"(edi)
      :
      : "eax", "ecx", "edx", "ebx", "esi", "edi", "memory", "cc");
  EXPECT_EQ(ebx, 0x11111111u);
  EXPECT_EQ(esi, 0x22222222u);
  EXPECT_EQ(edi, 0x33333333u);
}

#endif

}  // namespace
