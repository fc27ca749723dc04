// The worker's events to the host.
#include "commands/EventBridge.h"
#include "commands/EventMutex.h"
#include "commands/ThdPrtDown_FontLib_font_download.h"

namespace {


// Turns the worker's progress and state into events for the host. The Sync methods compose
// "name:value" texts, with yes/no values written as 1 or 0, and pass them to SendEvent, which
// holds the event mutex for one callback call at a time. A method that sends several events
// therefore takes the mutex again for each, and another sender's event can come between them.
Text Flag(bool value) { return value ? u"1" : u"0"; }

constexpr int32_t kCodeA = 2;
constexpr int32_t kCodeB = 1;
constexpr int32_t kSignal = 1;
constexpr int32_t kProgress = 2;
constexpr int32_t kControlProperty = 3;
constexpr int32_t kState = 4;

}  // namespace

void TThdPrtDown_FontLib_font_download::SendEvent(const Text& text0, int32_t kind,
                                                  const Text& text1, const Text& text2,
                                                  const Text& text3, const Text& text4,
                                                  const Text& text5, const Text& text6) {
  const CedMutexHold hold;
  SendCommunicationEvent(text0, kCodeA, kCodeB, kind, text1, text2, text3, text4, text5, text6);
}

void TThdPrtDown_FontLib_font_download::SyncShowProgress() {
  SendEvent(Text(), kControlProperty, u"LblPInfo.Visible:1");
  SendEvent(Text(), kControlProperty, u"proA.Visible:1");
  SendEvent(Text(), kSignal, Text());
  SendEvent(Text(), kControlProperty, u"proA.Position:0");
}

void TThdPrtDown_FontLib_font_download::SyncOpenPortState(bool open) {
  SendEvent(Text(), kState, u"OpenPortState:" + Flag(open));
}

void TThdPrtDown_FontLib_font_download::SyncProAMax(int32_t total) {
  SendEvent(Text(), kControlProperty, u"proA.Max:" + platform::IntToText(total));
}

void TThdPrtDown_FontLib_font_download::SyncDownPkgResponseReadTimeNum(int32_t readNumber) {
  SendEvent(Text(), kState, u"DownPkgResponseReadTimeNum:" + platform::IntToText(readNumber));
}

void TThdPrtDown_FontLib_font_download::SyncDownPkgResponseState(bool accepted) {
  SendEvent(Text(), kState, u"DownPkgResponseState:" + Flag(accepted));
}

void TThdPrtDown_FontLib_font_download::SyncDownProgress(int32_t total, int32_t index,
                                                         int32_t size, int32_t sent) {
  // SendPackage calls this after adding the accepted package, so sent includes it while index
  // still counts from 0. For a 2500-byte file in packages of 1024 the first event reads
  // "3,0,2500,1024" and the last "3,2,2500,2500".
  SendEvent(platform::IntToText(total) + u"," + platform::IntToText(index) + u"," + platform::IntToText(size) + u"," + platform::IntToText(sent), kProgress,
            u"TotalPackage:" + platform::IntToText(total), u"CurrPkgIdx:" + platform::IntToText(index), u"TotalSize:" + platform::IntToText(size),
            u"DownedSizeNum:" + platform::IntToText(sent));
}

void TThdPrtDown_FontLib_font_download::SyncDownResState(bool whole) {
  SendEvent(Text(), kState, u"DownResState:" + Flag(whole));
}

void TThdPrtDown_FontLib_font_download::SyncDownResState_2() {
  // The seconds are read from the field, so DownSeconds must be set before this call.
  SendEvent(Text(), kState, u"DownResState_2:1", u"Res_DownSeconds:" + platform::IntToText(DownSeconds));
}

void TThdPrtDown_FontLib_font_download::SyncThdFinished() {
  SendEvent(Text(), kState, u"ThdFinished:1");
}
