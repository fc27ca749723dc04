// An indexer or a virus scanner opens a file just written, for a moment and
// without sharing it: the font download's exclusive open waits that moment
// out instead of failing, but not much longer.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace {

// The file opened without sharing, as such a holder opens it.
HANDLE Hold(const std::string& path) {
  const std::wstring wide(path.begin(), path.end());
  return CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TEST(SharingConflict, AFileHeldForAMomentOpensOnceTheHolderLetsGo) {
  TempFolder folder;
  WriteFile(folder.File("font"), "0123");
  const HANDLE holder = Hold(folder.File("font"));
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  std::thread release([holder] {
    Sleep(200);
    CloseHandle(holder);
  });
  try {
    platform::ExclusiveReadFile file(platform::Utf8ToText(folder.File("font")));
    uint8_t bytes[4] = {};
    EXPECT_EQ(file.Read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, bytes + 4), "0123");
  } catch (const platform::EInOutError& e) {
    ADD_FAILURE() << e.what();
  }
  release.join();
}

TEST(SharingConflict, AFileHeldLongerFailsAsAFileInUse) {
  TempFolder folder;
  WriteFile(folder.File("font"), "0123");
  const HANDLE holder = Hold(folder.File("font"));
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const Text path = platform::Utf8ToText(folder.File("font"));
  try {
    platform::ExclusiveReadFile file(path);
    ADD_FAILURE() << "opened while held";
  } catch (const platform::EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + folder.File("font") + "\". The file is in use by another opener.");
  }
  CloseHandle(holder);
}
#endif
