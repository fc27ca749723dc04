// Prints a model's permission table as a host sees it.
#pragma once

#include <ostream>
#include <string>

#include "HostLibrary.h"

// For the base name already set: every number of kPermissionTableNumbers,
// kCapabilityOnlyNumbers and kFixedRuleNumbers with its value, Found and Tip;
// then the two values that Cmds_DoAfterInitPara_SetPermission derives.
void ShowPermissionTable(const HostLibrary& lib, const std::string& baseName, std::ostream& out);
