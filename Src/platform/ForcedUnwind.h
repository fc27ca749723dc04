// The unwinding with which the system ends a thread: pthread_exit, or a
// cancellation acted upon.  It passes through C++ frames as an exception that
// only a catch-all sees, and a handler that takes it must rethrow it: ending
// the handler normally aborts the process.  Every catch-all of the library
// therefore lets it pass first, in this one form:
//
//   try { ... } catch (...) { platform::LetForcedUnwindPass(); ... }
//
// so that the thread ends as its host asked.  No catch-all's block runs on
// the way: what must be undone also then (a lock, the event mutex, a count)
// is undone by a guard's destructor, and a thread so ended calls its host no
// more.  (A catch-all inside a destructor cannot let it pass: nothing leaves
// a destructor.  On Windows nothing throws it: a thread that ends itself
// there unwinds no C++ frame.)
#pragma once

namespace platform {

// Call first inside a catch-all: rethrows the system's unwinding of the
// thread, and returns for any other failure, also for an exception of
// another run time than the library's, which the catch-all then handles as
// before.
void LetForcedUnwindPass();

}  // namespace platform
