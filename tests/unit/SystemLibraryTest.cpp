// The system's DLLs come from the system folder alone: a DLL of the same
// name beside the program, or on the search path, is never loaded for one.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/win32/SystemLibrary.h"

using platform::win32::FindFunction;
using platform::win32::LoadSystemLibrary;

TEST(SystemLibrary, LoadsFromTheSystemFolderAndFindsItsFunctions) {
  const HMODULE module = LoadSystemLibrary(L"winhttp.dll");
  ASSERT_NE(module, nullptr) << GetLastError();
  decltype(&GetProcAddress) found = nullptr;
  EXPECT_TRUE(FindFunction(module, "WinHttpOpen", found));
  EXPECT_NE(found, nullptr);
  EXPECT_FALSE(FindFunction(module, "WinHttpNoSuchFunction", found));
  EXPECT_EQ(found, nullptr);
  FreeLibrary(module);
}

// The library itself lies beside this program, where a plain load finds it.
TEST(SystemLibrary, ADllBesideTheProgramIsNotTakenForASystemOne) {
  ASSERT_TRUE(Exists(BesideThisProgram("Tolvane.dll")));
  EXPECT_EQ(LoadSystemLibrary(L"Tolvane.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(L"Tolvane.dll"), nullptr);
}
#endif
