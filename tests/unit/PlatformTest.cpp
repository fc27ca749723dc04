#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "TestSupport.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/NamedMutex.h"
#include "platform/Text.h"

using platform::NamedMutex;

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
    bool back;  // Utf8ToText gives the text again
  } cases[] = {
      {u"", "", true},
      {u"A\u007F", "A\x7F", true},
      {u"\u0080\u07FF", "\xC2\x80\xDF\xBF", true},
      {u"ab\u00E9cd", "ab\xC3\xA9" "cd", true},
      {u"\u0800中\uFFFF", "\xE0\xA0\x80\xE4\xB8\xAD\xEF\xBF\xBF", true},
      {u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},
      {u"E9 9F1C4E0B2E1E4E4C8B2AFB3C4D5E6F70", "E9 9F1C4E0B2E1E4E4C8B2AFB3C4D5E6F70", true},
      {Text{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBDx", false},
      {Text{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD", false},
      {Text{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD", false},
      {Text{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, "\xEF\xBF\xBD\xF0\x9F\x98\x80", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::TextToUtf8(c.text), c.bytes);
    std::string appended = "head";
    platform::AppendUtf8(appended, c.text);
    EXPECT_EQ(appended, "head" + c.bytes);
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
  EXPECT_THROW(platform::AppendToFile(platform::Utf8ToText(folder.File("missing/x.log")), "1"),
               platform::EInOutError);
  EXPECT_FALSE(platform::CreateDir(platform::Utf8ToText(folder.File("a/b"))));
  EXPECT_TRUE(platform::CreateDir(platform::Utf8ToText(folder.File("a"))));
  EXPECT_TRUE(platform::DirectoryExists(platform::Utf8ToText(folder.File("a"))));
  EXPECT_FALSE(platform::FileExists(platform::Utf8ToText(folder.File("a"))));
}

TEST(Files, AnExclusiveReadReadsMovesAndKeepsOtherExclusiveOpensOut) {
  TempFolder folder;
  WriteFile(folder.File("font"), "0123456789");
  const Text path = platform::Utf8ToText(folder.File("font"));
  {
    platform::ExclusiveReadFile file(path);
    EXPECT_EQ(file.Size(), 10);
    uint8_t buf[8] = {};
    EXPECT_EQ(file.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, buf + 4), "0123");
    EXPECT_EQ(file.Position(), 4);
    file.SetPosition(8);
    EXPECT_EQ(file.Read(buf, 8), 2) << "fewer only at the end";
    EXPECT_EQ(std::string(buf, buf + 2), "89");
    EXPECT_EQ(file.Position(), 10);
    EXPECT_THROW(platform::ExclusiveReadFile second(path), platform::EInOutError);
    EXPECT_EQ(ReadFile(folder.File("font")), "0123456789") << "plain reads are not kept out";
  }
  EXPECT_NO_THROW(platform::ExclusiveReadFile again(path)) << "closing releases it";
  EXPECT_THROW(platform::ExclusiveReadFile missing(platform::Utf8ToText(folder.File("none"))),
               platform::EInOutError);
}

TEST(NamedMutex, OpenFindsOnlyWhatExistsAndTheLastHandleRemovesIt) {
  const Text name = u"TolvaneTest_Mutex_" + platform::IntToText(getpid());
  const std::string shm = "/dev/shm/" + platform::TextToUtf8(name);
  EXPECT_EQ(NamedMutex::Open(name), nullptr);
  auto first = NamedMutex::Create(name);
  ASSERT_NE(first, nullptr);
  auto second = NamedMutex::Open(name);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->Wait());
  EXPECT_TRUE(first->Wait());  // the owner may take it again
  EXPECT_TRUE(first->Release());
  EXPECT_TRUE(first->Release());
  EXPECT_FALSE(first->Release());
  first.reset();
  EXPECT_TRUE(Exists(shm));
  second.reset();
  EXPECT_FALSE(Exists(shm));
}

TEST(NamedMutex, OnlyTheThreadThatOwnsItReleasesIt) {
  const Text name = u"TolvaneTest_Owner_" + platform::IntToText(getpid());
  auto handle = NamedMutex::Create(name);
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(handle->Wait());
  bool releasedByAnother = true;
  std::thread([&] { releasedByAnother = handle->Release(); }).join();
  EXPECT_FALSE(releasedByAnother);
  EXPECT_TRUE(handle->Release()) << "its owner still holds it";
  EXPECT_FALSE(handle->Release());
  bool takenByAnother = false;
  std::thread([&] { takenByAnother = handle->Wait() && handle->Release(); }).join();
  EXPECT_TRUE(takenByAnother);
}

TEST(NamedMutex, AnOwnerThatDiesLeavesItAbandonedForTheNextWaiter) {
  const Text name = u"TolvaneTest_Abandoned_" + platform::IntToText(getpid());
  auto handle = NamedMutex::Create(name);
  ASSERT_NE(handle, nullptr);
  const pid_t child = fork();
  if (child == 0) {
    auto own = NamedMutex::Open(name);
    _exit(own && own->Wait() ? 0 : 1);  // dies holding it
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(handle->Wait());
  EXPECT_TRUE(handle->Release());
  // The dead child's handle went with it: ours is the last, and removes it.
  handle.reset();
  EXPECT_FALSE(Exists("/dev/shm/" + platform::TextToUtf8(name)));
}

TEST(NamedMutex, AHolderThatDiesDoesNotKeepTheObject) {
  const Text name = u"TolvaneTest_DeadHolder_" + platform::IntToText(getpid());
  const std::string shm = "/dev/shm/" + platform::TextToUtf8(name);
  auto handle = NamedMutex::Create(name);
  ASSERT_NE(handle, nullptr);
  const pid_t child = fork();
  if (child == 0) {
    auto own = NamedMutex::Open(name);
    const bool opened = own != nullptr;
    own.release();  // never closed: the process ends holding it
    _exit(opened ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Exists(shm));
  auto reopened = NamedMutex::Open(name);
  ASSERT_NE(reopened, nullptr) << "the same object, still under its name";
  reopened.reset();
  handle.reset();
  EXPECT_FALSE(Exists(shm));
  EXPECT_EQ(NamedMutex::Open(name), nullptr);
}

TEST(NamedMutex, OpenAfterTheLastCloseFindsNothingAndCreateMakesItAnew) {
  const Text name = u"TolvaneTest_Reopen_" + platform::IntToText(getpid());
  for (int round = 0; round < 3; ++round) {
    auto made = NamedMutex::Create(name);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Wait());
    EXPECT_TRUE(made->Release());
    made.reset();
    EXPECT_EQ(NamedMutex::Open(name), nullptr) << round;
  }
}
