#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// What writing into a folder needs beyond std::filesystem: one run at a time, and names made anew
// so that nothing planted at a name is followed or written through.

// A file system call that failed, with the path it failed on.
class FileError : public std::runtime_error {
 public:
  FileError(const std::filesystem::path& path, std::error_code code);
  const std::filesystem::path& Path() const { return path_; }
  std::error_code Code() const { return code_; }

 private:
  std::filesystem::path path_;
  std::error_code code_;
};

// The reason in Russian, for the common failures, and the system's number for the others.
std::string WriteFailureReason(std::error_code code);

// The path as UTF-8, with control characters shown as U+FFFD, for messages.
std::string ShownPath(const std::filesystem::path& path);

// Held while a run writes into folder (which must exist); a second run waits until the first lets
// go (or ends, however it ends), at most `patience`, then throws FileError with
// std::errc::device_or_resource_busy. The lock's file is removed when it is let go.
class FolderLock {
 public:
  static constexpr const char* FileName = ".iqtest-author.lock";
  FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  std::filesystem::path path_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
};

// folder/stem-XXXXXXXX, with a random part, that does not exist now.
std::filesystem::path FreshName(const std::filesystem::path& folder, const std::string& stem);

// Makes a new folder at a fresh name; never one that was there. Throws FileError.
std::filesystem::path MakeFreshFolder(const std::filesystem::path& folder, const std::string& stem);

// Creates path, which must not exist, not even as a link, and writes bytes. Throws FileError.
void WriteNewFile(const std::filesystem::path& path, std::string_view bytes);
