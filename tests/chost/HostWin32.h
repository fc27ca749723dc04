/*
** The few Win32 functions and types the C test hosts use.  Built by
** mingw-w64 they come from <windows.h>; built for the MSVC ABI, with no
** C run time and no Windows SDK, they are declared here as the system
** defines them.
*/
#ifndef HOST_WIN32_H
#define HOST_WIN32_H

#include <stddef.h>
#include <stdint.h>

#if defined(__MINGW32__)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <tlhelp32.h>
#else
/* On 32-bit x86 a stdcall function removes its own arguments from the stack, so a prototype
   without this would leave the stack unbalanced after the call. */
#define WINAPI __stdcall
#define IMPORT __declspec(dllimport)
/* Long has 32 bits in the MSVC ABI even in a 64-bit build, so the types that must hold a pointer
   are built on uintptr_t and intptr_t instead. */
typedef unsigned long DWORD;
typedef int BOOL;
typedef long LONG;
typedef unsigned int UINT;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef void* HANDLE;
typedef void* HMODULE;
typedef void* HWND;
/* A null value is the unlocked state, so a zeroed static lock can be used without an initializing
   call. */
typedef void* SRWLOCK;
typedef int(WINAPI* FARPROC)(void);

#define EXCEPTION_MAXIMUM_PARAMETERS 15
typedef struct _EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  struct _EXCEPTION_RECORD* ExceptionRecord;
  void* ExceptionAddress;
  DWORD NumberParameters;
  /* Only the first NumberParameters entries carry meaning. */
  ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD;
typedef struct _EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord;
  void* ContextRecord;
} EXCEPTION_POINTERS;
#define EXCEPTION_NONCONTINUABLE 0x1
#define EXCEPTION_EXECUTE_HANDLER 1

typedef struct {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  LONG x, y;
} MSG;
#define PM_REMOVE 1

#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define GENERIC_WRITE 0x40000000UL
#define CREATE_ALWAYS 2
#define FILE_ATTRIBUTE_NORMAL 0x80
/* CreateFileW and CreateToolhelp32Snapshot report failure with this value, while CreateThread and
   OpenMutexW return null; a test for the wrong one lets a failure pass as a handle. */
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

typedef struct {
  /* The caller must set this to the size of the structure before Thread32First, which fails
     otherwise. */
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ThreadID;
  /* A thread snapshot covers the whole system whatever process id was asked for, so a caller that
     wants one process compares this field. */
  DWORD th32OwnerProcessID;
  LONG tpBasePri;
  LONG tpDeltaPri;
  DWORD dwFlags;
} THREADENTRY32;
#define TH32CS_SNAPTHREAD 0x4

typedef struct {
  void* lpData;
  DWORD cbData;
  BYTE cbOverhead;
  BYTE iRegionIndex;
  WORD wFlags;
  DWORD blockOrRegion[4]; /* the union of the system's declaration */
} PROCESS_HEAP_ENTRY;
#define PROCESS_HEAP_ENTRY_BUSY 0x0004

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(void* parameter);
#define INFINITE 0xFFFFFFFFUL
#define WAIT_OBJECT_0 0UL
/* The wait did take the mutex, but its former owner ended without releasing it: the new owner must
   still call ReleaseMutex. */
#define WAIT_ABANDONED 0x80UL
#define WAIT_TIMEOUT 0x102UL
#define SYNCHRONIZE 0x00100000UL

IMPORT HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD process);
IMPORT BOOL WINAPI Thread32First(HANDLE snapshot, THREADENTRY32* entry);
IMPORT BOOL WINAPI Thread32Next(HANDLE snapshot, THREADENTRY32* entry);
IMPORT DWORD WINAPI GetCurrentThreadId(void);
IMPORT HANDLE WINAPI GetStdHandle(DWORD which);
IMPORT BOOL WINAPI WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);
IMPORT HANDLE WINAPI CreateFileW(const wchar_t* name, DWORD access, DWORD share, void* security,
                                 DWORD disposition, DWORD flags, HANDLE templ);
IMPORT BOOL WINAPI ReadFile(HANDLE file, void* data, DWORD size, DWORD* got, void* overlapped);
IMPORT BOOL WINAPI CloseHandle(HANDLE handle);
IMPORT BOOL WINAPI DeleteFileW(const wchar_t* name);
/* The size counts characters, not bytes. A result above it means that the buffer was too small. */
IMPORT DWORD WINAPI GetTempPathW(DWORD size, wchar_t* buffer);
IMPORT void WINAPI ExitProcess(UINT code);
IMPORT wchar_t* WINAPI GetCommandLineW(void);
IMPORT HMODULE WINAPI LoadLibraryW(const wchar_t* name);
IMPORT FARPROC WINAPI GetProcAddress(HMODULE module, const char* name);
IMPORT BOOL WINAPI FreeLibrary(HMODULE module);
IMPORT void WINAPI Sleep(DWORD ms);
IMPORT HMODULE WINAPI GetModuleHandleW(const wchar_t* name);
IMPORT BOOL WINAPI HeapLock(HANDLE heap);
IMPORT BOOL WINAPI HeapUnlock(HANDLE heap);
IMPORT BOOL WINAPI HeapWalk(HANDLE heap, PROCESS_HEAP_ENTRY* entry);
IMPORT HANDLE WINAPI CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE start,
                                  void* parameter, DWORD flags, DWORD* id);
IMPORT DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD ms);
IMPORT HANDLE WINAPI OpenMutexW(DWORD access, BOOL inherit, const wchar_t* name);
IMPORT BOOL WINAPI ReleaseMutex(HANDLE mutex);
IMPORT DWORD WINAPI GetEnvironmentVariableW(const wchar_t* name, wchar_t* buffer, DWORD size);
/* The count wraps to 0 after about 49.7 days. Unsigned subtraction still gives the elapsed time:
   from 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms. */
IMPORT DWORD WINAPI GetTickCount(void);
IMPORT DWORD WINAPI GetCurrentProcessId(void);
IMPORT void WINAPI RaiseException(DWORD code, DWORD flags, DWORD count, const ULONG_PTR* arguments);
/* The lock is not recursive: a thread that acquires it again while holding it deadlocks. */
IMPORT void WINAPI AcquireSRWLockExclusive(SRWLOCK* lock);
IMPORT void WINAPI ReleaseSRWLockExclusive(SRWLOCK* lock);
/* Returns 0 at once when no message is queued, so a loop on it drains the queue without blocking. */
IMPORT BOOL WINAPI PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
IMPORT BOOL WINAPI TranslateMessage(const MSG* msg);
IMPORT LPARAM WINAPI DispatchMessageW(const MSG* msg);
#endif

#endif /* HOST_WIN32_H */
