// The 27 built-in capability sets, one class per model, named as in
// kCapabilitySets.  Each is TConstFtnSet over its number in that table: the
// number picks its model's names and the records it fills.
#pragma once

#include "catalogue/ConstFtnVar.h"
#include "catalogue/data/CapabilitySets.h"

// Fills, in slot order, the records that kCapabilityRecords lists for set
// number `set` (1 to 27) into the slots of target, taking FtnNo and
// Ftn_PrtNo from target's GetPrtDefName and GetPrtNo.  Call it from the
// constructor of the set's own class, so that those are the set's.  Raises
// EConvertError when an addition or lock time cannot be read.
void FillCapabilityRecords(TConstFtnVar& target, int set);

template <int Set>
class TConstFtnSet : public TConstFtnVar {
  static_assert(Set >= 1 && Set <= kCapabilitySetCount);

 public:
  TConstFtnSet() { FillCapabilityRecords(*this, Set); }
  Text GetPrtNo() const override { return kCapabilitySets[Set - 1].prtNo(); }
  Text GetPrtDefName() const override { return kCapabilitySets[Set - 1].prtDefName(); }
};

using TConstFtn__VR_S740 = TConstFtnSet<1>;
using TConstFtn__VR_S740__Xx01 = TConstFtnSet<2>;
using TConstFtn__E9 = TConstFtnSet<3>;
using TConstFtn__VR_G580_P44 = TConstFtnSet<4>;
using TConstFtn__Q70 = TConstFtnSet<5>;
using TConstFtn__Q70R = TConstFtnSet<6>;
using TConstFtn__Q90__KQ_Q90 = TConstFtnSet<7>;
using TConstFtn__Q95 = TConstFtnSet<8>;
using TConstFtn__H630 = TConstFtnSet<9>;
using TConstFtn__Z6 = TConstFtnSet<10>;
using TConstFtn__Q70BT = TConstFtnSet<11>;
using TConstFtn__Q70__F83 = TConstFtnSet<12>;
using TConstFtn__Q70R_Pro = TConstFtnSet<13>;
using TConstFtn__VR_U460 = TConstFtnSet<14>;
using TConstFtn__S86Q = TConstFtnSet<15>;
using TConstFtn__VR_B860 = TConstFtnSet<16>;
using TConstFtn__VR_U470 = TConstFtnSet<17>;
using TConstFtn__Q70__W2 = TConstFtnSet<18>;
using TConstFtn__KV919 = TConstFtnSet<19>;
using TConstFtn__KV919M = TConstFtnSet<20>;
using TConstFtn__VR_Y8 = TConstFtnSet<21>;
using TConstFtn__GC6000 = TConstFtnSet<22>;
using TConstFtn_Cp__WS400 = TConstFtnSet<23>;
using TConstFtn__oU7C_AlikeFtn_oU7T = TConstFtnSet<24>;
using TConstFtn__PL500 = TConstFtnSet<25>;
using TConstFtn__PL700 = TConstFtnSet<26>;
using TConstFtn__Lumen2900 = TConstFtnSet<27>;
