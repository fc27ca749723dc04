#include "catalogue/PermissionRules.h"

// Until the catalogue object exists, no number is found in the catalogue.
PermissionAnswer LookupPermission(const Text&, const Text&) { return PermissionAnswer(); }
