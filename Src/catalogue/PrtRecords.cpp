#include "catalogue/PrtRecords.h"

// Made and freed in one place: a look-up makes two of these records, and
// the thirty members' code need not sit in each of its callers.
TObjPrt::TObjPrt() = default;
TObjPrt::~TObjPrt() = default;
