// Settings that host threads replace while the library's own threads read
// them: a font download writes its log lines under the log file's name, the
// timer looks into the debug folder, other host threads ask permissions
// with the printer base name and the data folders with the tool type and the
// OEM company.  Every reader must see the old value or the new one, whole.
// The plain build sees a torn log path as a stray file or a failed line; the
// sanitizer builds see every read of a text that another thread is freeing
// or rewriting.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "FontDownloadHost.h"

namespace {

// Values of different lengths, the longer ones too long to be kept inside
// the text object, so that every change frees what a reader may still hold.
const std::vector<std::string> kBaseNames = {"VR-U750", "C66T", "E9",
                                             "VR-U750 under a name too long to be kept in place"};
const std::vector<std::string> kDefNames = {"KV20CF", "oU7T under a longer display name"};
const std::vector<std::string> kToolTypes = {"POS", "Label", "POS, the tool type of a longer name"};
const std::vector<std::string> kOemCos = {"Pos_FactoryTool", "Label_Q70", "Oem"};

// The fixed rule of "0301000001" for each base name above.
const std::set<int32_t> kConfigPrintValues = {0, 1, 2, 3};
const char kConfigPrintTip[] =
    "Tip:[0]表示[未知或自定义处理],[1]表示[UTILITIES__R_SELFPRINT],[2]表示[SELFTEST],[3]表示[1b 1b 00]";

class SettingsStress : public FontDownloadHost {
 protected:
  // Also when the test ends early: the threads call into the library.
  void TearDown() override {
    Finish();
    FontDownloadHost::TearDown();
  }

  // Runs body on a thread of its own until Finish; a failure inside is kept
  // for the test's own thread to report.
  void Spawn(const std::function<void(int round)>& body) {
    threads_.emplace_back([this, body] {
      try {
        for (int round = 0; !finished_; ++round) body(round);
      } catch (const std::exception& e) {
        Fail(e.what());
      } catch (...) {
        Fail("a failure that is no std::exception");
      }
    });
  }
  void Finish() {
    finished_ = true;
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  void Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(failuresLock_);
    failures_.push_back(what);
  }
  std::vector<std::string> Failures() {
    std::lock_guard<std::mutex> lock(failuresLock_);
    return failures_;
  }

  // Every setter, each value taken in turn; offset keeps two setting
  // threads on different values.
  void SetEverything(int round, size_t offset) {
    const auto pick = [&](const std::vector<std::string>& values) {
      return U(values[(static_cast<size_t>(round) + offset) % values.size()]);
    };
    const HostText log = U(logFiles[(static_cast<size_t>(round) + offset) % logFiles.size()]);
    const HostText debugFolder = U(debugFolders[(static_cast<size_t>(round) + offset) % 2]);
    TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());
    TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(debugFolder.c_str());
    TOLVANE_FN(lib, Cmds_SetPrinterBasName)(pick(kBaseNames).c_str());
    TOLVANE_FN(lib, Cmds_SetPrinterDefName)(pick(kDefNames).c_str());
    TOLVANE_FN(lib, Cmds_SetToolType)(pick(kToolTypes).c_str());
    TOLVANE_FN(lib, Cmds_SetOemCo)(pick(kOemCos).c_str());
    // Mostly on, so that the download keeps logging.
    TOLVANE_FN(lib, Cmds_SetIsDebug)(round % 8 != 7 ? 1 : 0);
  }

  void AskFixedPermission() {
    TolvaneBool found = 0;
    TolvaneChar tip[82] = {};
    const int32_t value = TOLVANE_FN(lib, Cmds_GetPermissionByNo)(HOST_TEXT("0301000001"), &found, tip);
    if (found != 1 || S(tip) != kConfigPrintTip || kConfigPrintValues.count(value) == 0) {
      Fail("0301000001 answered " + std::to_string(value) + ", found " + std::to_string(found) +
           ", tip " + S(tip));
    }
  }

  // The catalogue has one connection, which the host uses from one thread
  // at a time: only this thread asks it.
  void AskCataloguePermissionAndFolders() {
    TolvaneBool found = 0, ok = 0;
    TolvaneChar tip[82] = {};
    TOLVANE_FN(lib, Cmds_GetPermissionByNo)(HOST_TEXT("0121000003"), &found, tip);
    TOLVANE_FN(lib, Cmds_DoAfterInitPara_SetPermission)();
    TolvaneChar path[512] = {};
    TOLVANE_FN(lib, Cmds_GetOcBasePath)(&ok, path);
    TOLVANE_FN(lib, Cmds_GetOcBaseUserDataPath)(&ok, path);
  }

  // Downloads the font to its end, dispatching the library's timer
  // meanwhile, as the host's message loop does.
  void DownloadWhileDispatching(const std::string& font) {
    const StartResult started = Start(font);
    ASSERT_EQ(started.idLen, 32);
    ASSERT_TRUE(WaitUntil([&] {
      TOLVANE_FN(lib, TolvaneProcessMessages)();
      return FinishedCount() == 1;
    }));
  }

  // The files below the test's folder, by their path inside it.
  std::set<std::string> FilesInFolder() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
      if (entry.is_regular_file()) {
        files.insert(std::filesystem::relative(entry.path(), folder.Path()).string());
      }
    }
    return files;
  }

  std::vector<std::string> logFiles;
  std::vector<std::string> debugFolders;

 private:
  std::vector<std::thread> threads_;
  std::atomic<bool> finished_{false};
  std::mutex failuresLock_;
  std::vector<std::string> failures_;
};

}  // namespace

TEST_F(SettingsStress, ReadersSeeOneWholeValueWhileHostThreadsSetThem) {
  // Two folders that exist, under names of different lengths, each with a
  // log file and, later, the timer's marker.  These, the font and what the
  // library wrote before the test are the only files there may be.
  std::set<std::string> expected;
  for (const std::string sub : {"a", "log folder with a longer name"}) {
    std::filesystem::create_directory(folder.File(sub));
    logFiles.push_back(folder.File(sub + kSep + sub + ".log"));
    debugFolders.push_back(folder.File(sub) + kSep);
    expected.insert(
        {sub + kSep + sub + ".log", sub + kSep + "Test01Falg.txt", sub + kSep + "Test01Falg --RenameByExe.txt"});
  }
  const std::string font = FontFile(512 * 1024);
  for (const std::string& file : FilesInFolder()) expected.insert(file);

  Spawn([&](int round) { SetEverything(round, 0); });
  Spawn([&](int round) { SetEverything(round, 1); });
  Spawn([&](int) { AskFixedPermission(); });
  Spawn([&](int) { AskFixedPermission(); });
  Spawn([&](int) { AskCataloguePermissionAndFolders(); });
  DownloadWhileDispatching(font);
  // The timer looks into the debug folder at its ticks: a marker renamed in
  // either folder shows that it did while the folder changed.
  const auto renamed = [&](const std::string& debugFolder) {
    return Exists(debugFolder + "Test01Falg --RenameByExe.txt");
  };
  for (const std::string& debugFolder : debugFolders) WriteFile(debugFolder + "Test01Falg.txt", "");
  EXPECT_TRUE(WaitUntil([&] {
    TOLVANE_FN(lib, TolvaneProcessMessages)();
    return renamed(debugFolders[0]) || renamed(debugFolders[1]);
  }));
  Finish();
  ShutDown();

  EXPECT_EQ(Failures(), std::vector<std::string>{});
  // A torn log path in a folder that exists makes a file of its own.
  std::vector<std::string> stray;
  for (const std::string& file : FilesInFolder()) {
    if (expected.count(file) == 0) stray.push_back(file);
  }
  EXPECT_EQ(stray, std::vector<std::string>{});
  for (const std::string& log : logFiles) HostLogMessages(log);
  // The download went through whole, and said so.
  EXPECT_EQ(sim.ReceivedFont(), BytesOf(font));
  const std::vector<std::string> events = Events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()), SuccessEndLines());
}
