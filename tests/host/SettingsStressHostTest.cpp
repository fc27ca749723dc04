// Settings that host threads replace while the library's own threads read
// them: a font download writes its log lines under the log file's name, the
// timer looks into the debug folder, other host threads ask permissions
// with the printer base name, from the rules and from the catalogue, and the
// data folders with the tool type and the OEM company.  Every reader must see
// the old value or the new one, whole.  The plain build sees a torn base name
// as an answer that no name current at the time gives, and a torn log path
// as a stray file or a failed line; the sanitizer builds see every read of a
// text that another thread is freeing or rewriting.
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "ExpectedPermission.h"
#include "FontDownloadHost.h"

namespace {

// Values of different lengths, the longer ones too long to be kept inside
// the text object, so that every change frees what a reader may still hold.
const std::vector<std::string> kBaseNames = {"VR-U750", "C66T", "E9",
                                             "VR-U750 under a name too long to be kept in place"};
const std::vector<std::string> kDefNames = {"KV20CF", "oU7T under a longer display name"};
const std::vector<std::string> kToolTypes = {"POS", "Label", "POS, the tool type of a longer name"};
const std::vector<std::string> kOemCos = {"Pos_FactoryTool", "Label_Q70", "Oem"};

// The number of a fixed rule and one of the catalogue, each with a different
// answer for each base name above (the longest is no model: 0, or not found).
const char kRuleNumber[] = "0301000001";
const char kCatalogueNumber[] = "0121000003";
// The base name that the test sets before the threads start.
const std::string kFormerBaseName = "E9";

// The setting threads, each with its own place in the values.
constexpr size_t kSetters = 2;

// The process's working folder while it lives.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& path) : former_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() { std::filesystem::current_path(former_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path former_;
};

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
  void Fail(const std::string& what) { failures_.Add(what); }
  std::vector<std::string> Failures() { return failures_.All(); }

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
    baseNameBegun_[offset] = round + 1;
    TOLVANE_FN(lib, Cmds_SetPrinterBasName)(pick(kBaseNames).c_str());
    baseNameSet_[offset] = round + 1;
    TOLVANE_FN(lib, Cmds_SetPrinterDefName)(pick(kDefNames).c_str());
    TOLVANE_FN(lib, Cmds_SetToolType)(pick(kToolTypes).c_str());
    TOLVANE_FN(lib, Cmds_SetOemCo)(pick(kOemCos).c_str());
    // Mostly on, so that the download keeps logging.
    TOLVANE_FN(lib, Cmds_SetIsDebug)(round % 8 != 7 ? 1 : 0);
  }

  // The base names that can be current at some moment of call: for each
  // setting thread, the one it last finished setting before the call (the
  // former one before its first) and every one it began to set meanwhile.
  std::set<std::string> BaseNamesDuring(const std::function<void()>& call) {
    int finished[kSetters];
    for (size_t i = 0; i < kSetters; ++i) finished[i] = baseNameSet_[i];
    call();
    std::set<std::string> names;
    for (size_t i = 0; i < kSetters; ++i) {
      if (finished[i] == 0) names.insert(kFormerBaseName);
      for (int round = std::max(finished[i] - 1, 0); round < baseNameBegun_[i]; ++round) {
        names.insert(kBaseNames[(static_cast<size_t>(round) + i) % kBaseNames.size()]);
      }
    }
    return names;
  }

  // Asks number and checks the answer against those of the base names that
  // can have been current meanwhile.
  void AskPermission(const std::string& number) {
    const HostText no = U(number);
    TolvaneBool found = 7;
    TolvaneChar tip[82] = {};
    int32_t value = 0;
    const std::set<std::string> names =
        BaseNamesDuring([&] { value = TOLVANE_FN(lib, Cmds_GetPermissionByNo)(no.c_str(), &found, tip); });
    const PermissionAnswer answer{value, found, S(tip)};
    for (const std::string& name : names) {
      if (answer == ExpectedPermission(name, number)) return;
    }
    std::ostringstream text;
    text << number << " answered " << answer << " while the base name was one of:";
    for (const std::string& name : names) text << " \"" << name << "\"";
    Fail(text.str());
  }

  // The folders of the OEM variant, which readiness chose once for good.
  struct Folders {
    int basePathOk, userDataPathOk;
    std::string basePath, userDataPath;
    bool operator==(const Folders&) const = default;
  };
  Folders AskFolders() {
    TolvaneBool baseOk = 7, userOk = 7;
    TolvaneChar base[512] = {}, user[512] = {};
    TOLVANE_FN(lib, Cmds_GetOcBasePath)(&baseOk, base);
    TOLVANE_FN(lib, Cmds_GetOcBaseUserDataPath)(&userOk, user);
    return {baseOk, userOk, S(base), S(user)};
  }
  void SetPermissionAndAskFolders(const Folders& expected) {
    TOLVANE_FN(lib, Cmds_DoAfterInitPara_SetPermission)();
    const Folders folders = AskFolders();
    if (!(folders == expected)) {
      Fail("the folders changed to {" + std::to_string(folders.basePathOk) + ", " + folders.basePath + ", " +
           std::to_string(folders.userDataPathOk) + ", " + folders.userDataPath + "}");
    }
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
  // Per setting thread, the last round that began and that finished setting
  // the base name (0 before the first).
  std::atomic<int> baseNameBegun_[kSetters] = {};
  std::atomic<int> baseNameSet_[kSetters] = {};
  std::vector<std::thread> threads_;
  std::atomic<bool> finished_{false};
  ThreadFindings failures_;
};

}  // namespace

TEST_F(SettingsStress, ReadersSeeOneWholeValueWhileHostThreadsSetThem) {
  // Two folders that exist, under names of different lengths, each with a
  // log file and, later, the timer's marker.  These, the font and what the
  // library wrote before the test are the only files there may be.  A torn
  // path may point into the working folder, the folders of the paths set or
  // their parent: all of them lie inside the test's folder, which is
  // searched whole.
  std::set<std::string> expected;
  const std::string logs = "logs";
  std::filesystem::create_directory(folder.File(logs));
  for (const std::string name : {"a", "log folder with a longer name"}) {
    const std::string sub = logs + kSep + name;
    std::filesystem::create_directory(folder.File(sub));
    logFiles.push_back(folder.File(sub + kSep + name + ".log"));
    debugFolders.push_back(folder.File(sub) + kSep);
    expected.insert({sub + kSep + name + ".log", sub + kSep + "Test01Falg.txt",
                     sub + kSep + "Test01Falg --RenameByExe.txt"});
  }
  std::filesystem::create_directory(folder.File("working folder"));
  const WorkingFolder workingFolder(folder.File("working folder"));
  const std::string font = FontFile(512 * 1024);
  for (const std::string& file : FilesInFolder()) expected.insert(file);

  const HostText formerBaseName = U(kFormerBaseName);
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(formerBaseName.c_str());
  const Folders folders = AskFolders();

  for (size_t setter = 0; setter < kSetters; ++setter) {
    Spawn([this, setter](int round) { SetEverything(round, setter); });
  }
  // The catalogue may be asked from any thread, so two do.
  for (const char* number : {kRuleNumber, kRuleNumber, kCatalogueNumber, kCatalogueNumber}) {
    Spawn([this, number](int) { AskPermission(number); });
  }
  Spawn([&](int) { SetPermissionAndAskFolders(folders); });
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
