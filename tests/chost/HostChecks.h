/* Checks and output of the C test hosts, without a C run time. */
#ifndef HOST_CHECKS_H
#define HOST_CHECKS_H

#include "HostCatch.h"
#include "Tolvane.h"

void Say(const char* text);
void SayNumber(long value);
void SayWide(const TolvaneChar* text, size_t length);

/* Each records a failed check, says which and goes on. */
void Check(int condition, const char* what);
void CheckWide(const TolvaneChar* got, const char* want, const char* what);
/* The failure is the library's structured exception, carrying want. */
void CheckLibraryFailure(const HostFailure* failure, const char* want, const char* what);
/* The same, for a message that begins with want. */
void CheckLibraryFailurePrefix(const HostFailure* failure, const char* want, const char* what);
/* Whether text holds needle. */
int Contains(const char* text, const char* needle);
/* The number of failed checks so far. */
int FailedChecks(void);

/* The threads of this process other than the caller; -1 when the system
** gives no list. */
long OtherThreads(void);
/* Waits, at most about 5 s, until no more than count other threads are
** left.  Under Wine a process that ends while one of its threads is still
** starting or ending can die of SIGSEGV, so a host whose checks passed could
** be reported as crashed: each host waits for the library's threads to go
** before it ends. */
void WaitForOtherThreads(long count);

#endif /* HOST_CHECKS_H */
