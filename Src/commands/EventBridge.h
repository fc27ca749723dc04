// The bridge to the host's event callback: an event packed into the 29
// arguments of TCommunicationED (layout in Tolvane.h).
#pragma once

#include <cstdint>

#include "platform/Text.h"

// One text as the callback receives it.
struct TEventText {
  uint8_t* Bytes;     // its ANSI bytes, no terminating zero; nil for the empty text
  int32_t* CountPtr;  // points at its byte count
  int32_t Count;
};

// The 29 arguments, in order.
struct TCommunicationEDArgs {
  TEventText Text0;     // 1 to 3
  uint8_t* Field;       // 4
  int32_t* OnePtr;      // 5
  int32_t One;          // 6
  int32_t CodeA;        // 7
  int32_t* CodeBPtr;    // 8
  int32_t* KindPtr;     // 9
  int32_t* ZeroPtr1;    // 10
  int32_t* ZeroPtr2;    // 11
  TEventText Texts[6];  // texts 1 to 6: 12 to 29
};

// Calls the registered event callback with the 29 values in order and
// returns its answer; false without a call when none is registered.  No
// readiness test.  A failure of the callback passes to the caller.
bool CallCommunicationED(const TCommunicationEDArgs& args);

// Packs an event and sends it through CallCommunicationED: each text as a
// buffer of exactly its ANSI bytes (the empty text as nil and 0), 1 and the
// two zeros at their places, code A by value, code B and the kind through
// pointers to copies.  The buffers live for the call only and are freed also
// when it fails; a failure of the host's callback then passes to the caller.
// Senders hold the event mutex around it (CedMutexHold).
bool SendCommunicationEvent(const Text& text0, int32_t codeA, int32_t codeB, int32_t kind,
                            const Text& text1 = Text(), const Text& text2 = Text(),
                            const Text& text3 = Text(), const Text& text4 = Text(),
                            const Text& text5 = Text(), const Text& text6 = Text());
