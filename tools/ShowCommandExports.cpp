/*
 * Calls three groups of library exports in a fixed order and prints each answer: command texts the
 * library builds, transforms of one printer name, and operations the library carries out on the
 * printer. The exports write into buffers and lengths owned by the caller, which the helpers print
 * once the call has returned. The helpers share nothing but the loaded library and the output
 * stream.
 */
#include "ShowCommandExports.h"

namespace {

const char* YesNo(TolvaneBool value) { return value ? "true" : "false"; }

// Zero-filled, so it converts to empty text when an export writes nothing. The conversion reads up
// to the first zero, so an answer may have at most 255 characters plus its terminator.
struct TextBuffer {
  TolvaneChar chars[256] = {};
  std::string Utf8() const { return ToUtf8(HostText(chars)); }
};

void ShowCommandTexts(const HostLibrary& lib, std::ostream& out) {
  out << "Command texts for the host to send:\n";
  TextBuffer hex;
  int32_t len = 0;
  // One buffer and one length serve all three commands, so each answer is printed before the next
  // call overwrites it.
  int32_t built = TOLVANE_FN(lib, Cmds_GetCommandHexStr_ByKey)(2, HOST_TEXT("KN__manu_id"), hex.chars, &len);
  out << "  getval KN__manu_id: " << built << " (" << len << " chars) " << hex.Utf8() << "\n";
  built = TOLVANE_FN(lib, Cmds_GetCommandHexStr_ByKey_WithArea)(1, HOST_TEXT("KN__bt_need_pwd"), 0, 0, 1,
                                                                hex.chars, &len);
  out << "  getkey KN__bt_need_pwd, area 0: " << built << " (" << len << " chars) " << hex.Utf8()
      << "\n";
  built = TOLVANE_FN(lib, Cmds_GetCommandHexStr_Ethernet_Get)(hex.chars, 0, 0, &len);
  out << "  network-settings query: " << built << " (" << len << " chars) " << hex.Utf8() << "\n";
}

void ShowNameTransforms(const HostLibrary& lib, const std::string& printer, std::ostream& out) {
  const HostText name = FromUtf8(printer);
  TextBuffer base, mapped;
  const TolvaneBool found = TOLVANE_FN(lib, Cmds_TransformPrtName)(name.c_str(), base.chars);
  const TolvaneBool isMapped = TOLVANE_FN(lib, Cmds_TransformPrtMapModel)(name.c_str(), mapped.chars);
  out << "Name transforms of \"" << printer << "\": base model \"" << base.Utf8() << "\" ("
      << YesNo(found) << "), mapped model \"" << mapped.Utf8() << "\" (" << YesNo(isMapped)
      << ")\n";
}

void ShowPrinterOperations(const HostLibrary& lib, std::ostream& out) {
  out << "Printer operations:\n";
  TolvaneBool done = 0;
  const TolvaneBool printed = TOLVANE_FN(lib, Cmds_PrtExecuteCmd_PrintConfigInfo)(&done);
  out << "  configuration page by its text: " << YesNo(printed) << ", Done " << YesNo(done)
      << "\n";
  for (const TolvaneChar* key : {HOST_TEXT("KN__bt_need_pwd"), HOST_TEXT("KN__bt_small_app")}) {
    // Fresh for each key, so a value left from the first key cannot show up under the second.
    TextBuffer value;
    int32_t len = 0;
    TOLVANE_FN(lib, Cmds_PrtExecuteCmd_GetVal)(&done, 1, 1, key, 0, 0, 0, 3, 20, value.chars, &len);
    out << "  getval " << ToUtf8(key) << ": Done " << YesNo(done) << ", value \"" << value.Utf8()
        << "\"\n";
  }
  int32_t state = 0;
  TextBuffer t[5];
  int32_t l[5] = {};
  // The call passes five pairs of text and length, so all five need storage although only the
  // first text is shown.
  TOLVANE_FN(lib, Cmds_PrtExecuteCmdByNo)(HOST_TEXT("CMD9999030101"), 1, &done, &state, t[0].chars, &l[0],
                                          t[1].chars, &l[1], t[2].chars, &l[2], t[3].chars, &l[3],
                                          t[4].chars, &l[4]);
  out << "  command CMD9999030101: Done " << YesNo(done) << ", State " << state << ", Text1 \""
      << t[0].Utf8() << "\"\n";
}

}  // namespace

void ShowCommandExports(const HostLibrary& lib, const std::string& printer, std::ostream& out) {
  ShowCommandTexts(lib, out);
  ShowNameTransforms(lib, printer, out);
  ShowPrinterOperations(lib, out);
}
