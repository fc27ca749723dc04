// The library's window classes in the platform's class registry, where
// Cmds_ShowForm finds them by name.
#pragma once

// Registers TfrmUltPrinter under "TfrmUltPrinter"; when that name is
// registered already, nothing changes.
void RegisterFrmUltPrinter();
// Removes "TfrmUltPrinter"; nothing happens when it is not registered.
void UnRegisterFrmUltPrinter();
