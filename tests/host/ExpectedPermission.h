// The permission answer a host should receive, worked out from the test data,
// which is written out apart from the library's tables and rules.
#pragma once

#include <string>
#include <string_view>

#include "PermissionAsk.h"
#include "data/CapabilitySetRows.h"
#include "data/CatalogueModels.h"
#include "data/FixedPermissionRules.h"
#include "data/PermissionRows.h"

inline const expected::FixedRuleTip* FixedRuleOf(std::string_view number) {
  for (const auto& rule : expected::kFixedRuleTips) {
    if (number == rule.number) return &rule;
  }
  return nullptr;
}

// A record reaches a host only when it is in use and in force.
inline bool InForce(const expected::CapabilityRecord& r) {
  for (const auto& d : expected::kRecordDifferences) {
    if (d.set == r.set && d.slot == r.slot) return d.inUse == 1 && d.isLock == 1;
  }
  return true;
}

// The answer to a host that set base name `model` and asks for `number`.
// A rule's number is the rule's answer for every name, with its Tip.  Any
// other number is the value of the in-force record of that number in the
// set of the catalogue model with that display name, with an empty Tip;
// without such a record it is not found.  The placeholder set belongs to no
// catalogue row, so a host never sees its records.
inline PermissionAnswer ExpectedPermission(const std::string& model, const std::string& number) {
  if (const expected::FixedRuleTip* rule = FixedRuleOf(number)) {
    for (const auto& v : expected::kFixedRuleValues) {
      if (number == v.number && model == v.baseName) return {v.value, 1, rule->tip};
    }
    return {0, 1, rule->tip};
  }
  for (const auto& r : expected::kCapabilityRecords) {
    const expected::CapabilitySet& set = expected::kCapabilitySets[r.set - 1];
    if (set.remarkId != 0 && model == set.displayName && number == r.number && InForce(r)) return {r.value, 1, ""};
  }
  return {0, 0, ""};
}
