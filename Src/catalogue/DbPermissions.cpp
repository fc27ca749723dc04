/*
 * Holds the single TDbPermissions instance behind create, free and created functions; its
 * destructor pops records from the back.
 */
#include "catalogue/DbPermissions.h"

#include "runtime/Singletons.h"

GlobalSingleton<TDbPermissions> G_DbPermissions("TDbPermissions");

void CreateDbPermissions() { G_DbPermissions.Create(); }
void FreeDbPermissions() { G_DbPermissions.Free(); }
bool DbPermissionsCreated() { return G_DbPermissions.Created(); }

TDbPermissions::~TDbPermissions() {
  while (!Permissions.empty()) Permissions.pop_back();
}
