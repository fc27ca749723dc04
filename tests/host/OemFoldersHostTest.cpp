// The OEM variant chosen at the first readiness step, and the three folder
// exports.
#include "HostFixture.h"

namespace {

// The path is whatever the export left in the buffer, kept also when ok is false, so that a
// refusal can be checked for an empty text.
struct Folder {
  bool ok;
  std::string path;
};

}  // namespace

class OemFoldersTest : public HostTest {
 protected:
  TempFolder appData;
  TempFolder logFolder;
  // Declared after appData because members are built in this order and the variable takes its
  // value from that folder's path.
  ScopedEnv localAppData{"LOCALAPPDATA", appData.Path()};

  // The log, the copy folder and both settings must be in place before the readiness step, which
  // chooses the variant once and logs its choice.
  void Start(const std::string& toolType, const std::string& oemCo) {
    StartWithLog(logFolder.File("host.log"));
    // The debug switch makes the readiness step copy the catalogue there.
    const HostText copies = U(logFolder.Prefix());
    TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(copies.c_str());
    const HostText t = U(toolType), c = U(oemCo);
    TOLVANE_FN(lib, Cmds_SetToolType)(t.c_str());
    TOLVANE_FN(lib, Cmds_SetOemCo)(c.c_str());
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  }

  template <class Fn>
  Folder Ask(Fn* fn) {
    // 7 is neither answer, so an export that leaves ok unwritten fails the check below.
    TolvaneBool ok = 7;
    TolvaneChar buffer[512];
    // With '#' everywhere, a buffer the export never wrote cannot pass for an empty path.
    std::fill(std::begin(buffer), std::end(buffer), TolvaneChar('#'));
    fn(&ok, buffer);
    EXPECT_LE(ok, 1);
    return {ok == 1, S(buffer)};
  }
  Folder Base() { return Ask(TOLVANE_FN(lib, Cmds_GetOcBasePath)); }
  Folder UserData() { return Ask(TOLVANE_FN(lib, Cmds_GetOcBaseUserDataPath)); }
  Folder UserDefined() { return Ask(TOLVANE_FN(lib, Cmds_GetOcBaseUserDefined01Path)); }

  // Compares whole messages, not parts of them, and reads the log anew at each call, so lines
  // written by exports asked in the meantime count too.
  bool Logged(const std::string& message) {
    for (const std::string& m : HostLogMessages(logFolder.File("host.log"))) {
      if (m == message) return true;
    }
    return false;
  }
};

TEST_F(OemFoldersTest, FactoryToolBuildsAndAnswersItsFolders) {
  Start("POS", "Pos_FactoryTool");
  const std::string base = appData.Path() + kSep + "PO10001Fty" + kSep;
  // Looked for before any export is asked: the start alone has to make both folders.
  EXPECT_TRUE(std::filesystem::is_directory(base + "OcUserData"));
  EXPECT_TRUE(std::filesystem::is_directory(base + "OcUserDefined01"));
  const Folder b = Base(), d = UserData(), u = UserDefined();
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.path, base);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.path, base + "OcUserData" + kSep);
  EXPECT_TRUE(u.ok);
  EXPECT_EQ(u.path, base + "OcUserDefined01" + kSep);
  EXPECT_TRUE(Logged("(Oem_Pos_FactoryTool____x:)(...)(Tolvane.dll):"));
  EXPECT_TRUE(Logged("(xxxxTempID20201010_120001_CheckOcBaseUs_xerDataPath:)(...)(Tolvane.dll):"
                     ",Oc_BasePath____x:" + base + ",Oc_BaseUserDataPath____x:" + base + "OcUserData" + kSep));
  EXPECT_TRUE(Logged("(xxxxTempID20201010_115901_Init_AfterOe_xmSet:)(...)(Tolvane.dll):"));
  EXPECT_TRUE(Logged("(xxxxTempID20201010_102301__Cmds_GetOcBasePa_xth:)(...)(Tolvane.dll):"));
  EXPECT_TRUE(Logged("(xxxx temp ID:20201010_101901:)(...)(Tolvane.dll):"));
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(OemFoldersTest, LaterSettingsDoNotChangeTheVariant) {
  Start("POS", "Pos_FactoryTool");
  const HostText label = U("Label");
  // The first two exports test the current settings as well, so they refuse from here on. The
  // second readiness step does not choose again, which the third export shows by still answering
  // the factory folder.
  TOLVANE_FN(lib, Cmds_SetToolType)(label.c_str());
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  EXPECT_FALSE(Base().ok);
  EXPECT_EQ(Base().path, "");
  EXPECT_FALSE(UserData().ok);
  // The third export tests the base folder only, not the settings or its own folder.
  std::filesystem::remove(appData.Path() + kSep + "PO10001Fty" + kSep + "OcUserDefined01");
  const Folder u = UserDefined();
  EXPECT_TRUE(u.ok);
  EXPECT_EQ(u.path, appData.Path() + kSep + "PO10001Fty" + kSep + "OcUserDefined01" + kSep);
  TOLVANE_FN(lib, CmdsUnInit)();
  // The settings are the same as for the successful answer above; only the shut-down lies between.
  EXPECT_FALSE(UserDefined().ok);
}

TEST_F(OemFoldersTest, OtherSettingsChooseVariantsWithoutFolders) {
  // "pos" differs from the factory pair only by case and already falls to the unknown variant. Of
  // these pairs only Label_Q70 has a variant of its own, and that one has no folders either.
  const struct {
    const char* toolType;
    const char* oemCo;
    const char* logLine;
  } cases[] = {
      {"pos", "Pos_FactoryTool", "(Oem_UnknownUnknown____x:)(...)(Tolvane.dll):"},
      {"Label", "Label_Q70", "(Oem_LabelQ70____x:)(...)(Tolvane.dll):"},
      {"Label", "Label_Channel", "(Oem_UnknownUnknown____x:)(...)(Tolvane.dll):"},
      {"Label", "Label_ElectricBusiness", "(Oem_UnknownUnknown____x:)(...)(Tolvane.dll):"},
      {"", "", "(Oem_UnknownUnknown____x:)(...)(Tolvane.dll):"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.toolType) + "/" + c.oemCo);
    lib.Unload();
    // A fresh image: the last case's may still be on its way out.
    ASSERT_TRUE(LibraryUnloaded());
    lib.Load();
    // Four of the five cases expect the same line, which a log kept from the case before would
    // already hold.
    std::filesystem::remove(logFolder.File("host.log"));
    Start(c.toolType, c.oemCo);
    EXPECT_TRUE(Logged(c.logLine));
    EXPECT_FALSE(Base().ok);
    EXPECT_FALSE(UserData().ok);
    EXPECT_FALSE(UserDefined().ok);
    EXPECT_FALSE(Exists(appData.Path() + kSep + "PO10001Fty"));
    TOLVANE_FN(lib, CmdsUnInit)();
  }
}

TEST_F(OemFoldersTest, BeforeTheFirstReadinessStepNothingIsAnswered) {
  // These are the factory tool's own settings, so the refusals below come from the missing
  // readiness step alone.
  const HostText t = U("POS"), c = U("Pos_FactoryTool");
  TOLVANE_FN(lib, Cmds_SetToolType)(t.c_str());
  TOLVANE_FN(lib, Cmds_SetOemCo)(c.c_str());
  TOLVANE_FN(lib, CmdsInit)();
  EXPECT_FALSE(Base().ok);
  EXPECT_FALSE(UserData().ok);
  EXPECT_FALSE(UserDefined().ok);
  TOLVANE_FN(lib, CmdsUnInit)();
}
