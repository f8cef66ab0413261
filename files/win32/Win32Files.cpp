#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "files/Files.h"

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

}  // namespace

fs::path MakeFreshFolder(const fs::path& folder, const std::string& stem) {
  for (int attempt = 0;; ++attempt) {
    const fs::path name = FreshName(folder, stem);
    if (CreateDirectoryW(name.c_str(), nullptr)) return name;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS || attempt == 100) throw FileError(name, LastError());
  }
}

void WriteNewFile(const fs::path& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw FileError(path, LastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      const std::error_code error = LastError();
      CloseHandle(file);
      throw FileError(path, error);
    }
    done += written;
  }
  if (!CloseHandle(file)) throw FileError(path, LastError());
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
    : path_(folder / FileName) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    handle_ = CreateFileW(
        path_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle_ != INVALID_HANDLE_VALUE) return;
    const DWORD error = GetLastError();
    // Held by another run, or being deleted as that run lets go.
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (!held) throw FileError(path_, LastError());
    if (std::chrono::steady_clock::now() > deadline) {
      throw FileError(folder, std::make_error_code(std::errc::device_or_resource_busy));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  CloseHandle(handle_);
}
