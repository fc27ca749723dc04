#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <latch>
#include <thread>

#include "NamedMutexChild.h"
#include "TestSupport.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/NamedMutex.h"
#include "platform/Text.h"

using platform::NamedMutex;

namespace {

// A name of this process's own, so that parallel test processes never meet.
Text MutexName(const char16_t* stem) {
#if defined(_WIN32)
  return stem + platform::IntToText(GetCurrentProcessId());
#else
  return stem + platform::IntToText(getpid());
#endif
}

// Whether the system holds a named object of that name, for any process.
bool NamedObjectExists(const Text& name) {
#if defined(_WIN32)
  return NamedMutexExists(platform::TextToUtf8(name));
#else
  // Here the named object is expected as a file in the shared memory folder, so a look at the file
  // system answers for every process.
  return Exists("/dev/shm/" + platform::TextToUtf8(name));
#endif
}

// Plays the part in a process of its own and gives its exit status; -1 when
// the process could not be started or did not exit.
int RunMutexChild(MutexChildPart part, const Text& name) {
#if defined(_WIN32)
  wchar_t self[MAX_PATH] = {};
  // The call fills the buffer and returns its length before the string is built from the two.
  std::wstring program(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
  // Keeps the folder with its last separator; the child program is looked for beside this one.
  program.erase(program.find_last_of(L"\\/") + 1);
  // The empty wide literal joins the narrow path literal after it and makes the whole wide.
  program += L"" TOLVANE_MUTEX_CHILD_PATH;
  const std::string arguments = std::string(" ") + MutexChildArgument(part) + " " + platform::TextToUtf8(name);
  // The quotes keep a folder with spaces in one argument. Widening the arguments byte by byte
  // holds only for ASCII, which the mutex names here are. CreateProcessW may write into the
  // command line, so it gets a buffer of its own.
  std::wstring command = L"\"" + program + L"\"" + std::wstring(arguments.begin(), arguments.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Nothing is inherited: the child's handle is its own.
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return -1;
  }
  // Only the process is waited for; its first thread's handle is not needed.
  CloseHandle(process.hThread);
  // As an int this reads -1, the answer for a child whose status could not be had.
  DWORD status = DWORD(-1);
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.hProcess, &status)) {
    status = DWORD(-1);
  }
  CloseHandle(process.hProcess);
  return int(status);
#else
  const pid_t child = fork();
  if (child < 0) return -1;
  // The child must not come back from this call, or it would run on as a second copy of the tests.
  if (child == 0) PlayMutexChild(part, name);
  int status = 0;
  // A child ended by a signal has no exit status and counts as -1, so the callers' check for 0
  // fails.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
#endif
}

}  // namespace

// What cannot be decoded becomes U+FFFD: a continuation byte without a lead, a lead byte cut off
// by the end, and, on the way out, a low surrogate without its partner.
TEST(Text, Utf8RoundTripAndReplacement) {
  const Text text = u"abc 中文 \U0001F600 Кириллица";
  EXPECT_EQ(platform::Utf8ToText(platform::TextToUtf8(text)), text);
  EXPECT_EQ(platform::Utf8ToText("\x80"), u"\uFFFD");
  EXPECT_EQ(platform::Utf8ToText("A\xE4"), u"A\uFFFD");
  EXPECT_EQ(platform::TextToUtf8(Text(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

// The converters copy an ASCII head as it is and size the rest before they
// write it: every length of sequence, and every place a lone surrogate can
// stand, must come out exactly, and back.
TEST(Text, Utf8BytesOfEachSequenceLength) {
  const struct {
    Text text;
    std::string bytes;
    bool back;  // well-formed UTF-16, so Utf8ToText gives the text again
  } cases[] = {
      {u"", "", true},
      {u"A\u007F", "A\x7F", true},
      {u"\u0080\u07FF", "\xC2\x80\xDF\xBF", true},
      {u"ab\u00E9cd", "ab\xC3\xA9" "cd", true},
      {u"\u0800中\uFFFF", "\xE0\xA0\x80\xE4\xB8\xAD\xEF\xBF\xBF", true},
      {u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},
      {u"E9 9F1C4E0B2E1E4E4C8B2AFB3C4D5E6F70", "E9 9F1C4E0B2E1E4E4C8B2AFB3C4D5E6F70", true},
      {Text{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx", false},
      {Text{char16_t(0xDC00), u'x'}, "\xEF\xBF\xBDx", false},
      {Text{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD", false},
      {Text{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD", false},
      {Text{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, "\xEF\xBF\xBD\xF0\x9F\x98\x80", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::TextToUtf8(c.text), c.bytes);
    std::string appended = "head";
    platform::AppendUtf8(appended, c.text);
    EXPECT_EQ(appended, "head" + c.bytes);
    EXPECT_EQ(platform::IsWellFormedUtf16(c.text), c.back) << c.bytes;
    if (c.back) {
      EXPECT_EQ(platform::Utf8ToText(c.bytes), c.text) << c.bytes;
    }
  }
}

TEST(Files, MoveNeverReplacesATarget) {
  TempFolder folder;
  WriteFile(folder.File("a"), "one");
  WriteFile(folder.File("b"), "two");
  const Text a = platform::Utf8ToText(folder.File("a")), b = platform::Utf8ToText(folder.File("b")),
             c = platform::Utf8ToText(folder.File("c"));
  // The target exists, so the move must refuse and leave the target's content alone; the same
  // source then moves to a free name.
  EXPECT_FALSE(platform::MoveFileNoReplace(a, b));
  EXPECT_EQ(ReadFile(folder.File("b")), "two");
  EXPECT_TRUE(platform::MoveFileNoReplace(a, c));
  EXPECT_FALSE(Exists(folder.File("a")));
  EXPECT_EQ(ReadFile(folder.File("c")), "one");
}

TEST(Files, AppendCreatesOneLevelAndFailsClearly) {
  TempFolder folder;
  const Text log = platform::Utf8ToText(folder.File("x.log"));
  platform::AppendToFile(log, "1\r\n");
  platform::AppendToFile(log, "2\r\n");
  EXPECT_EQ(ReadFile(folder.File("x.log")), "1\r\n2\r\n");
  // Append makes the file but not its folder; a missing folder is an error that is raised, not
  // swallowed.
  EXPECT_THROW(platform::AppendToFile(platform::Utf8ToText(folder.File("missing/x.log")), "1"),
               platform::EInOutError);
  // Must come before "a" is made: CreateDir adds one level only and answers false when the parent
  // is missing.
  EXPECT_FALSE(platform::CreateDir(platform::Utf8ToText(folder.File("a/b"))));
  EXPECT_TRUE(platform::CreateDir(platform::Utf8ToText(folder.File("a"))));
  EXPECT_TRUE(platform::DirectoryExists(platform::Utf8ToText(folder.File("a"))));
  EXPECT_FALSE(platform::FileExists(platform::Utf8ToText(folder.File("a"))));
}

// Host-log lines come from the host's threads and the download workers at
// once; each must land whole.  Many writers, set off together, with lines
// long enough that each write takes a while: writers that did not take turns
// would collide in every run.
TEST(Files, ConcurrentAppendsKeepEveryLineWhole) {
  TempFolder folder;
  const Text log = platform::Utf8ToText(folder.File("x.log"));
  constexpr int kThreads = 16, kLines = 150;
  const auto lineOf = [](int t) {
    return "writer " + std::to_string(t) + " " + std::string(3000 + t * 131, static_cast<char>('a' + t));
  };
  std::latch start(kThreads);
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      const std::string line = lineOf(t) + "\r\n";
      start.arrive_and_wait();
      for (int i = 0; i < kLines; ++i) platform::AppendToFile(log, line);
    });
  }
  for (std::thread& writer : writers) writer.join();
  std::vector<int> counts(kThreads, 0);
  for (const std::string& line : CrLfLines(ReadFile(folder.File("x.log")))) {
    const size_t space = line.find(' ', 7);
    const int t = line.rfind("writer ", 0) == 0 && space != std::string::npos && space > 7 && space < 10
                      ? std::atoi(line.substr(7, space - 7).c_str())
                      : -1;
    ASSERT_TRUE(t >= 0 && t < kThreads && line == lineOf(t)) << line.substr(0, 80) << "... (" << line.size() << " bytes)";
    ++counts[t];
  }
  EXPECT_EQ(counts, std::vector<int>(kThreads, kLines));
}

TEST(Files, AnExclusiveReadReadsMovesAndKeepsOtherExclusiveOpensOut) {
  TempFolder folder;
  WriteFile(folder.File("font"), "0123456789");
  const Text path = platform::Utf8ToText(folder.File("font"));
  {
    // The block ends the life of this reader, so the reopening after it tests the release.
    platform::ExclusiveReadFile file(path);
    EXPECT_EQ(file.Size(), 10);
    uint8_t buf[8] = {};
    EXPECT_EQ(file.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, buf + 4), "0123");
    EXPECT_EQ(file.Position(), 4);
    // Two bytes are left from 8 to the end at 10, so the read of 8 gives 2 and leaves the position
    // at 10.
    file.SetPosition(8);
    EXPECT_EQ(file.Read(buf, 8), 2) << "fewer only at the end";
    EXPECT_EQ(std::string(buf, buf + 2), "89");
    EXPECT_EQ(file.Position(), 10);
    EXPECT_THROW(platform::ExclusiveReadFile second(path), platform::EInOutError);
#if defined(_WIN32)
    EXPECT_EQ(ReadFile(folder.File("font")), "") << "the system keeps every other opener out";
#else
    EXPECT_EQ(ReadFile(folder.File("font")), "0123456789") << "plain reads are not kept out";
#endif
  }
  EXPECT_NO_THROW(platform::ExclusiveReadFile again(path)) << "closing releases it";
  EXPECT_THROW(platform::ExclusiveReadFile missing(platform::Utf8ToText(folder.File("none"))),
               platform::EInOutError);
}

TEST(NamedMutex, OpenFindsOnlyWhatExistsAndTheLastHandleRemovesIt) {
  const Text name = MutexName(u"TolvaneTest_Mutex_");
  // Open must not make the object, or the checks on its removal would mean nothing.
  EXPECT_EQ(NamedMutex::Open(name), nullptr);
  auto first = NamedMutex::Create(name);
  ASSERT_NE(first, nullptr);
  auto second = NamedMutex::Open(name);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->Wait());
  EXPECT_TRUE(first->Wait());  // the owner may take it again
  EXPECT_TRUE(first->Release());
  EXPECT_TRUE(first->Release());
  // Two waits took two releases; a third finds nothing owned and answers false.
  EXPECT_FALSE(first->Release());
  first.reset();
  // The second handle still keeps the object alive under its name.
  EXPECT_TRUE(NamedObjectExists(name));
  second.reset();
  EXPECT_FALSE(NamedObjectExists(name));
}

// The system's mutex is abandoned when its owning thread ends; the next
// waiter takes it over.
TEST(NamedMutex, AnOwnerThatEndsHoldingItLeavesItAbandonedForTheNextWaiter) {
  const Text name = MutexName(u"TolvaneTest_AbandonedByThread_");
  auto handle = NamedMutex::Create(name);
  ASSERT_NE(handle, nullptr);
  // The owner's handle stays open: only the thread ends.
  std::unique_ptr<NamedMutex> own;
  // The handle above is declared outside the thread so that it outlives it. Closed inside, the
  // test would show a closed handle and not an ended owner.
  bool owned = false;
  std::thread owner([&] {
    own = NamedMutex::Open(name);
    owned = own && own->Wait();  // ends holding it
  });
  owner.join();
  ASSERT_TRUE(owned);
  // The thread never released it, so this wait succeeds only if the ownership ended with the
  // thread.
  EXPECT_TRUE(handle->Wait());
  EXPECT_TRUE(handle->Release());
  EXPECT_FALSE(handle->Release()) << "taken over once, released once";
  own.reset();
  handle.reset();
  EXPECT_FALSE(NamedObjectExists(name));
}

// A release by another thread changes nothing: the owner, which took it three
// times, still needs exactly three releases.
TEST(NamedMutex, OnlyTheThreadThatOwnsItReleasesIt) {
  const Text name = MutexName(u"TolvaneTest_Owner_");
  auto handle = NamedMutex::Create(name);
  ASSERT_NE(handle, nullptr);
  constexpr int kTaken = 3;
  for (int i = 0; i < kTaken; ++i) ASSERT_TRUE(handle->Wait());
  bool releasedByAnother = true;
  std::thread([&] { releasedByAnother = handle->Release(); }).join();
  EXPECT_FALSE(releasedByAnother);
  for (int i = 0; i < kTaken; ++i) EXPECT_TRUE(handle->Release()) << "its owner still holds it, release " << i;
  EXPECT_FALSE(handle->Release());
  bool takenByAnother = false;
  std::thread([&] { takenByAnother = handle->Wait() && handle->Release(); }).join();
  EXPECT_TRUE(takenByAnother);
}

TEST(NamedMutex, AnOwnerThatDiesLeavesItAbandonedForTheNextWaiter) {
  const Text name = MutexName(u"TolvaneTest_Abandoned_");
  auto handle = NamedMutex::Create(name);
  ASSERT_NE(handle, nullptr);
  // Status 0 must come first: without a child that really took the mutex, the wait below would
  // prove nothing.
  ASSERT_EQ(RunMutexChild(MutexChildPart::kOwnIt, name), 0);
  EXPECT_TRUE(handle->Wait());
  EXPECT_TRUE(handle->Release());
  EXPECT_FALSE(handle->Release()) << "taken over once, released once";
  // The dead child's handle went with it: ours is the last, and removes it.
  handle.reset();
  EXPECT_FALSE(NamedObjectExists(name));
}

TEST(NamedMutex, AHolderThatDiesDoesNotKeepTheObject) {
  const Text name = MutexName(u"TolvaneTest_DeadHolder_");
  auto handle = NamedMutex::Create(name);
  ASSERT_NE(handle, nullptr);
  // This child ends with a handle but without ownership, so only the life of the object is at
  // stake.
  ASSERT_EQ(RunMutexChild(MutexChildPart::kHoldAHandle, name), 0);
  EXPECT_TRUE(NamedObjectExists(name));
  auto reopened = NamedMutex::Open(name);
  ASSERT_NE(reopened, nullptr) << "the same object, still under its name";
  reopened.reset();
  handle.reset();
  // The dead child's handle must not be counted any more; otherwise the object would outlast our
  // last handle.
  EXPECT_FALSE(NamedObjectExists(name));
  EXPECT_EQ(NamedMutex::Open(name), nullptr);
}

TEST(NamedMutex, OpenAfterTheLastCloseFindsNothingAndCreateMakesItAnew) {
  const Text name = MutexName(u"TolvaneTest_Reopen_");
  // The same name goes round three times, so anything left behind by one round would be found by
  // Open.
  for (int round = 0; round < 3; ++round) {
    auto made = NamedMutex::Create(name);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Wait());
    EXPECT_TRUE(made->Release());
    made.reset();
    EXPECT_EQ(NamedMutex::Open(name), nullptr) << round;
  }
}
