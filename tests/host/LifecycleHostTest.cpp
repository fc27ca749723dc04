// The life cycle as a host drives it.
#include "HostFixture.h"

TEST_F(HostTest, ReadyOnlyAfterCmdsInitAndForGood) {
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 0);
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 0) << "before CmdsInit the service objects are missing";
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  TOLVANE_FN(lib, CmdsUnInit)();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1) << "shut-down keeps the ready flag";
}

TEST_F(HostTest, OnceReadyFurtherStepsLogAndMakeNothing) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  const std::string before = ReadFile(folder.File("host.log"));
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  EXPECT_EQ(ReadFile(folder.File("host.log")), before);
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(HostTest, StartAndShutDownRepeatedly) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  TOLVANE_FN(lib, CmdsUnInit)();
  // After shut-down the switch can no longer reach its object copy.
  EXPECT_EQ(CmnMessageOf([&] { TOLVANE_FN(lib, Cmds_SetIsDebug)(0); }),
            "CmnException:ERRNO:20200711_134901");
}

TEST_F(HostTest, LoadStartStopUnloadInOneProcess) {
  for (int round = 0; round < 3; ++round) {
    lib.Load();
    EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 0) << "a fresh load starts unready";
    TOLVANE_FN(lib, CmdsInit)();
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    // A dispatch must not pin the library either, also one that had a
    // message of the host's to dispatch.
#if defined(_WIN32)
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
#endif
    TOLVANE_FN(lib, TolvaneProcessMessages)();
    TOLVANE_FN(lib, CmdsUnInit)();
    lib.Unload();
    EXPECT_TRUE(LibraryUnloaded()) << "unloading must really unload";
  }
}

TEST_F(HostTest, TheLogMutexExistsWhileTheLibraryIsStarted) {
  // The mutex is system-wide: other processes may hold it too.
  const std::string name = "LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876";
#if defined(_WIN32)
  // The system removes a named object with its last handle: what this
  // process must not keep is a handle.
  const size_t handles = HandleCount();
  TOLVANE_FN(lib, CmdsInit)();
  EXPECT_TRUE(NamedMutexExists(name));
  TOLVANE_FN(lib, CmdsUnInit)();
  EXPECT_EQ(HandleCount(), handles);
#else
  EXPECT_FALSE(MappedByThisProcess(name)) << "loading makes nothing";
  TOLVANE_FN(lib, CmdsInit)();
  EXPECT_TRUE(Exists("/dev/shm/" + name));
  EXPECT_TRUE(MappedByThisProcess(name));
  TOLVANE_FN(lib, CmdsUnInit)();
  EXPECT_FALSE(MappedByThisProcess(name));
  EXPECT_FALSE(LeftBehind(name));
#endif
}
