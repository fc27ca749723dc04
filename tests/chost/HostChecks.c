/*
 * Turns conditions into console lines and a running failure count, which the hosts return as their
 * exit code. A failed check is printed and counted but never stops the run, so one run can report
 * several failures. Exception checks take a HostFailure that HostKeepFailure filled inside the
 * handler, test its shape first and compare its text only after that.
 */
#include "HostChecks.h"

static int g_failed = 0;

static size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

void Say(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)Length(text), &written, NULL);
}

void SayNumber(long value) {
  char digits[24];
  int i = 23;
  /* Negating as unsigned keeps the most negative long defined, which a plain -value would
     overflow. */
  unsigned long magnitude = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
  digits[i] = 0;
  /* The body runs before the test, so 0 still prints one digit. */
  do {
    digits[--i] = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--i] = '-';
  Say(digits + i);
}

void SayWide(const TolvaneChar* text, size_t length) {
  char one[2] = {0, 0};
  size_t i;
  for (i = 0; i < length; ++i) {
    one[0] = text[i] < 128 ? (char)text[i] : '?';
    Say(one);
  }
}

void Check(int condition, const char* what) {
  if (condition) return;
  ++g_failed;
  Say("FAILED: ");
  Say(what);
  Say("\n");
}

static int SameText(const TolvaneChar* got, size_t length, const char* want) {
  size_t i;
  if (Length(want) != length) return 0;
  for (i = 0; i < length; ++i) {
    /* Going through unsigned char stops a signed char from being sign-extended: byte E9 compares
       as 00E9, not FFE9. */
    if (got[i] != (TolvaneChar)(unsigned char)want[i]) return 0;
  }
  return 1;
}

static size_t WideLength(const TolvaneChar* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

/* Checks the first compared characters of got, of length characters in
** all, against want (whole, or the beginning of it), and says both when
** they differ. */
static void CheckText(const TolvaneChar* got, size_t length, size_t compared, const char* want,
                      int whole, const char* what) {
  const int same = SameText(got, compared, want);
  Check(same, what);
  if (same) return;
  Say("  got \"");
  SayWide(got, length);
  Say("\"\n  want \"");
  Say(want);
  Say(whole ? "\"\n" : "...\"\n");
}

void CheckWide(const TolvaneChar* got, const char* want, const char* what) {
  const size_t length = WideLength(got);
  CheckText(got, length, length, want, 1, what);
}

static void CheckFailure(const HostFailure* failure, const char* want, int whole, const char* what) {
  const TolvaneChar* text = (const TolvaneChar*)failure->parameters[TOLVANE_EXCEPTION_MESSAGE];
  const size_t length = (size_t)failure->parameters[TOLVANE_EXCEPTION_LENGTH];
  /* For a prefix check only the wanted length counts: 40 characters against a want of 10 compare
     10. A message of 6 compares 6, and SameText then fails on the unequal lengths. */
  const size_t compared = whole || length < Length(want) ? length : Length(want);
  /* The order matters: text is dereferenced only once the code and parameter count fit and it is
     not null, and WideLength scans only once a zero is known at text[length]. The last test
     rejects a message with a zero inside it. */
  const int shaped = failure->code == TOLVANE_EXCEPTION_CODE &&
                     (failure->flags & EXCEPTION_NONCONTINUABLE) != 0 &&
                     failure->parameterCount == 2 && text != NULL && text[length] == 0 &&
                     WideLength(text) == length;
  Check(shaped, what);
  if (!shaped) {
    Say("  code ");
    SayNumber((long)failure->code);
    Say(", parameters ");
    SayNumber((long)failure->parameterCount);
    Say("\n");
    return;
  }
  CheckText(text, length, compared, want, whole, what);
}

void CheckLibraryFailure(const HostFailure* failure, const char* want, const char* what) {
  CheckFailure(failure, want, 1, what);
}

void CheckLibraryFailurePrefix(const HostFailure* failure, const char* want, const char* what) {
  CheckFailure(failure, want, 0, what);
}

int Contains(const char* text, const char* needle) {
  const size_t n = Length(needle);
  for (; *text != 0; ++text) {
    size_t i = 0;
    while (i < n && text[i] == needle[i]) ++i;
    if (i == n) return 1;
  }
  return n == 0;
}

int FailedChecks(void) { return g_failed; }

long OtherThreads(void) {
  THREADENTRY32 entry;
  long count = 0;
  BOOL more;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  entry.dwSize = sizeof entry;
  for (more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    /* The snapshot lists the threads of the whole system, so other processes are filtered out
       here. */
    if (entry.th32OwnerProcessID == GetCurrentProcessId() &&
        entry.th32ThreadID != GetCurrentThreadId()) {
      ++count;
    }
  }
  CloseHandle(snapshot);
  return count;
}

void WaitForOtherThreads(long count) {
  /* A failed snapshot gives -1, which is not above a count of 0 or more, so the wait then ends at
     once. The unsigned difference stays right when the tick count wraps. */
  const DWORD start = GetTickCount();
  while (OtherThreads() > count && GetTickCount() - start < 5000) Sleep(1);
}

void HostKeepFailure(const EXCEPTION_RECORD* record, HostFailure* failure) {
  failure->code = record->ExceptionCode;
  failure->flags = record->ExceptionFlags;
  failure->parameterCount = record->NumberParameters;
  /* Parameters the record does not carry become 0, so the handler never stores stale values. */
  failure->parameters[0] = record->NumberParameters > 0 ? record->ExceptionInformation[0] : 0;
  failure->parameters[1] = record->NumberParameters > 1 ? record->ExceptionInformation[1] : 0;
}
