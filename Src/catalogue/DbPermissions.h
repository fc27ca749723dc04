// TDbPermissions: a list of permission records made when the library becomes
// ready.  Nothing adds to it, so it stays empty; it exists because readiness
// counts it among the objects the library needs.
#pragma once

#include <memory>
#include <vector>

#include "catalogue/PermissionRecord.h"
#include "runtime/Singleton.h"

class TDbPermissions {
 public:
  TDbPermissions() = default;
  // Frees any records from the last to the first.
  virtual ~TDbPermissions();
  TDbPermissions(const TDbPermissions&) = delete;
  TDbPermissions& operator=(const TDbPermissions&) = delete;

  std::vector<std::unique_ptr<TObjPermission>> Permissions;
};

extern GlobalSingleton<TDbPermissions> G_DbPermissions;
