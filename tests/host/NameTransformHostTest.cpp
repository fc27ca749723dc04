// The printer name transforms: the alias table, the derivative models of the
// catalogue once the library is ready, the mapped model, and the export that
// does nothing.
#include <algorithm>

#include "HostFixture.h"

namespace {

// Each case passes a name to a transform export together with a prefilled buffer, then compares
// the returned flag and the resulting text with an expected pair. Tests of the state before
// readiness start through StartWithLog, which switches logging on. Those that need the catalogue
// call CmdsInit and then MakeReady, because readiness cannot be reached without the service
// objects. Tests that start the library shut it down themselves as their last step.
const std::string kUntouchedText(12, '#');
const std::string kReadinessLine = "xxxx_ID:20200727_171201,G_AppIsReady:";

struct Transformed {
  int result;
  std::string output;
  bool operator==(const Transformed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Transformed& t) {
  return out << "{" << t.result << ", \"" << t.output << "\"}";
}

class NameTransformHostTest : public HostTest {
 protected:
  TempFolder folder;
  std::string LogFile() const { return folder.File("host.log"); }

  void MakeReady() {
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  }

  template <class Export>
  static Transformed Run(Export transform, const TolvaneChar* name) {
    // The fill with a zero at index 12 makes an untouched buffer read back as kUntouchedText. A
    // transform that writes an empty string gives "" instead, so the two outcomes stay
    // distinguishable.
    TolvaneChar out[64];
    std::fill(std::begin(out), std::end(out), TolvaneChar('#'));
    out[kUntouchedText.size()] = 0;
    const TolvaneBool result = transform(name, out);
    return {result, S(out)};
  }
  Transformed Name(const std::string& name) {
    return Run(TOLVANE_FN(lib, Cmds_TransformPrtName), U(name).c_str());
  }
  Transformed MapModel(const std::string& name) {
    return Run(TOLVANE_FN(lib, Cmds_TransformPrtMapModel), U(name).c_str());
  }
};

}  // namespace

TEST_F(NameTransformHostTest, TheAliasTableAnswersBeforeReadinessWithoutALogLine) {
  StartWithLog(LogFile());
  const std::pair<const char*, const char*> aliases[] = {
      {"F83", "Q70"},           {"F83BT", "Q70BT"},         {"ZLZ505", "PL500"},
      {"ZLZ707", "PL500"},      {"VR7", "F57"},             {"VR6", "F47"},
      {"RJ290", "MW66"},        {"RJ93", "Q90"},            {"ZLV779", "PL700"},
      {"KV13", "LLSKK-A(COM)"}, {"eGLIDE 2", "VR-J480"},    {"U290", "oG7T"},
  };
  for (const auto& [name, baseName] : aliases) {
    EXPECT_EQ(Name(name), (Transformed{1, baseName})) << name;
  }
  // Debugging is on and a log path is set, so a missing file proves that neither the start nor the
  // twelve alias lookups logged.
  EXPECT_FALSE(Exists(LogFile())) << "no line was written";
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(NameTransformHostTest, BeforeReadinessOtherNamesComeBackUnchangedAndAreLogged) {
  StartWithLog(LogFile());
  // "f83" and "F83 " show that the alias match is exact in case and length. S76Q has a base name
  // in the catalogue, but that is consulted only once the library is ready. Five names give the
  // five log lines expected below.
  for (const char* name : {"f83", "F83 ", "S76Q", "S86Q", ""}) {
    EXPECT_EQ(Name(name), (Transformed{0, name})) << name;
  }
  EXPECT_EQ(HostLogMessages(LogFile()), std::vector<std::string>(5, kReadinessLine + "false"));
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(NameTransformHostTest, OnceReadyADerivativeGivesItsCatalogueBaseName) {
  TOLVANE_FN(lib, CmdsInit)();
  MakeReady();
  // The flag tells whether the name was replaced: S76Q becomes S86Q with 1, while S86Q, already a
  // base name, comes back as it is with 0.
  const std::pair<const char*, Transformed> cases[] = {
      {"S76Q", {1, "S86Q"}}, {"F57M", {1, "F57T"}}, {"KQ-Q90", {1, "Q90"}},
      {"S86Q", {0, "S86Q"}}, {"s76q", {0, "s76q"}}, {"", {0, ""}},
      {"F83", {1, "Q70"}},  // the alias table comes first
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Name(name), expected) << name;
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(NameTransformHostTest, OnceReadyTheLogLineSaysSoBeforeTheCatalogueIsAsked) {
  TOLVANE_FN(lib, CmdsInit)();
  MakeReady();
  // Logging starts only after readiness, so that log[0] is the transform's first line and not one
  // from the catalogue build.
  const HostText path = U(LogFile());
  TOLVANE_FN(lib, Cmds_SetLogFile)(path.c_str());
  TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
  EXPECT_EQ(Name("S76Q"), (Transformed{1, "S86Q"}));
  const std::vector<std::string> log = HostLogMessages(LogFile());
  // The size is asserted because the next checks index two entries; further lines may follow them.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], kReadinessLine + "true");
  EXPECT_EQ(log[1], "TUltDbScript____x, Prt_Printer_FindPrtBasName_ByPrtDefName____x");
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(NameTransformHostTest, TheMapModelKnowsOnlyNtb9) {
  // No CmdsInit comes first: this mapping answers without a started library.
  const std::pair<const char*, Transformed> cases[] = {
      {"NTB9", {1, "F57"}}, {"F57", {0, "F57"}}, {"ntb9", {0, "ntb9"}}, {"", {0, ""}}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(MapModel(name), expected) << name;
}

TEST_F(NameTransformHostTest, ANilNameLeavesTheBufferUntouched) {
  TOLVANE_FN(lib, CmdsInit)();
  MakeReady();
  // Null differs from the empty name: "" is copied out as an empty text, null writes nothing at
  // all.
  EXPECT_EQ(Run(TOLVANE_FN(lib, Cmds_TransformPrtName), nullptr), (Transformed{0, kUntouchedText}));
  EXPECT_EQ(Run(TOLVANE_FN(lib, Cmds_TransformPrtMapModel), nullptr),
            (Transformed{0, kUntouchedText}));
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(NameTransformHostTest, BytesToHexadecimalStrDoesNothing) {
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_Bytes_To_HexadecimalStr)(1, 2, 3, 4), 0);
}
