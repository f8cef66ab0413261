// Linked into each exe. Before any other code of the program runs, DLLs are looked for in the
// system folder only, never beside the exe or in the working folder, where anyone may have put a
// DLL with a system DLL's name (an unpacked program in Downloads). The system DLLs outside the
// KnownDLLs list are delay-loaded (cmake/WindowsResources.cmake), so that none is loaded before
// this has run.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL WINAPI(DWORD);

__attribute__((constructor(101))) void LoadDllsFromTheSystemFolderOnly() {
  auto* set = reinterpret_cast<SetDefaultDllDirectoriesFunction*>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  // Systems before Windows 8 without its update have no such call: the working folder at least
  // leaves the search there.
  if (set == nullptr || !set(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace
