/*
 * Prints a permission report by putting each number of three fixed lists to the loaded library and
 * showing its replies as rows. ShowPermissionTable sends the lists in turn through ShowNumbers,
 * then calls the library's derivation and prints the Ethernet get-type read after it. Exports are
 * resolved by name as they are needed, so a missing one throws with part of the report already
 * written.
 */
#include "PermissionTable.h"

#include <iomanip>

#include "PermissionNumbers.h"

namespace {

void ShowNumbers(const HostLibrary& lib, const char* heading, const TolvaneChar* const* numbers,
                 size_t count, std::ostream& out) {
  auto ask = TOLVANE_FN(lib, Cmds_GetPermissionByNo);
  out << "  " << heading << ":\n";
  for (size_t i = 0; i < count; ++i) {
    // Reset for each number, so that a call that leaves them alone cannot show the previous row's
    // answer.
    TolvaneBool found = 0;
    TolvaneChar tip[82] = {};
    const int32_t value = ask(numbers[i], &found, tip);
    out << "    " << ToUtf8(numbers[i]) << "  value " << std::setw(2) << value << "  Found "
        << (found ? "1" : "0");
    if (tip[0] != 0) out << "  " << ToUtf8(tip);
    out << "\n";
  }
}

template <size_t N>
void ShowNumbers(const HostLibrary& lib, const char* heading, const TolvaneChar* const (&numbers)[N],
                 std::ostream& out) {
  ShowNumbers(lib, heading, numbers, N, out);
}

}  // namespace

void ShowPermissionTable(const HostLibrary& lib, const std::string& baseName, std::ostream& out) {
  out << "Permissions of \"" << baseName << "\":\n";
  ShowNumbers(lib, "numbers of the permission table", kPermissionTableNumbers, out);
  ShowNumbers(lib, "numbers with capability rows only", kCapabilityOnlyNumbers, out);
  ShowNumbers(lib, "numbers answered by built-in rules", kFixedRuleNumbers, out);
  TOLVANE_FN(lib, Cmds_DoAfterInitPara_SetPermission)();
  out << "Derived by Cmds_DoAfterInitPara_SetPermission:\n"
      << "  Ethernet get-type: " << TOLVANE_FN(lib, Cmds_GetPermission_Ethernet_GetType)() << "\n";
}
