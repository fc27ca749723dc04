// The library's life in its host's process: how long it stays loaded, and
// whether this process is the one that loaded it.
#pragma once

namespace platform {

// Keeps the library loaded until ReleaseLibraryHold, whatever the host
// unloads meanwhile: CmdsInit takes the hold, and the end of CmdsUnInit,
// after every thread of the library has ended, gives it back.  A host that
// unloads the library while it is started (without CmdsUnInit, during a
// download, inside one of its callbacks) so leaves the code in place under
// the library's threads, and the library stays loaded for the rest of the
// process.  A second hold while one is taken does nothing; a release without
// one does nothing.
//
// On POSIX the hold is a reference of the library's own on itself (dlopen of
// its own file).  On Windows each thread of the library holds a reference on
// the DLL while it runs (platform/Thread.h), so the hold does nothing there.
void HoldLibraryLoaded();
void ReleaseLibraryHold();

// True in the process that loaded the library; false in a child that fork
// made from it.  Such a child carries copies of the parent's memory (locks
// that the parent's threads held, waiters counted in its condition
// variables, handles on its machine-wide objects) but none of the threads
// behind them, and the library's finalisation in it must leave all of that
// alone: a child may end with exit() wherever the parent stood.  Always true
// on Windows.
bool IsLoadingProcess();

}  // namespace platform
