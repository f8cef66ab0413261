#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// File operations made relative to an open folder, so that a name planted or swapped in the
// folder while a run works there is never followed: each name is one component, and a link at it
// is seen as a link, never entered, renamed or removed as itself. Failures say the path and the
// system's own reason.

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

// The code a file opened below a folder fails with when it leads out of the folder.
inline std::error_code LeadsOutside() {
  return std::make_error_code(std::errc::cross_device_link);
}

// The code for a link met where none is followed.
inline std::error_code LinkRefused() {
  return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

// The reason in Russian, from the system's own code (errno or GetLastError), for a file being
// written; the number itself for a code without words here.
std::string WriteFailureReason(std::error_code code);

// Whether the code says this user may not write there (no rights, a read-only disk or file
// system), as opposed to any other failure.
bool DeniesWriting(std::error_code code);

// The path as UTF-8, with control characters shown as U+FFFD, for messages.
std::string ShownPath(const std::filesystem::path& path);

// What is at a name, the name itself looked at: a link is a link whatever it leads to (on
// Windows every reparse point: symbolic links, junctions and mount points).
enum class EntryKind { None, File, Folder, Link, Other };

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A file opened for reading, read from the handle it was opened as.
class OpenedFile {
 public:
  OpenedFile(OpenedFile&& other) noexcept;
  OpenedFile& operator=(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile();

  EntryKind Kind() const { return kind_; }
  std::uintmax_t Size() const { return size_; }
  // Up to `count` bytes from where the last read ended; fewer only at the end. Throws FileError.
  std::vector<unsigned char> Read(std::size_t count);

 private:
  friend class Folder;
  OpenedFile(std::filesystem::path path, std::intptr_t handle);
  std::filesystem::path path_;
  std::intptr_t handle_ = -1;
  EntryKind kind_ = EntryKind::Other;
  std::uintmax_t size_ = 0;
};

// An open folder. Every name given to its members is one component, a name in this folder.
class Folder {
 public:
  // The folder at path, following any link the path names: it is the user's own choice. Throws
  // FileError, not_a_directory when it is no folder.
  static Folder Open(const std::filesystem::path& path);

  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path PathOf(const std::filesystem::path& name) const { return path_ / name; }

  EntryKind KindOf(const std::filesystem::path& name) const;

  // name-XXXXXXXX, with a random part, not in the folder now.
  std::filesystem::path FreshName(const std::string& stem) const;

  // A new folder at a fresh name, never one that was there, held open: on Windows nobody can
  // rename or remove it while it is held. Throws FileError.
  Folder MakeFresh(const std::string& stem) const;

  // The folder at name, which must be a folder and not a link. Throws FileError.
  Folder OpenChild(const std::filesystem::path& name) const;

  // Creates name, which must not exist, not even as a link, and writes bytes. Throws FileError.
  void WriteNew(const std::filesystem::path& name, std::string_view bytes) const;

  // Renames within the folder; a link is renamed as the link. `to` may be a file, replaced.
  // Throws FileError naming `to`.
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) const;

  // Which file this folder is, and which one is at name now (none when nothing is there): the
  // same identity is the same file, whatever it is called.
  FileIdentity Identity() const;
  std::optional<FileIdentity> IdentityOf(const std::filesystem::path& name) const;

  // Removes name and, for a folder, all in it; a link inside is removed as the link, and what it
  // leads to is never entered. Nothing at name is no failure. Throws FileError naming what
  // could not be removed.
  void RemoveTree(const std::filesystem::path& name) const;

  // Removes name when it is an empty folder; false when it is not (or is not there).
  bool RemoveIfEmpty(const std::filesystem::path& name) const;

  // The file at relative (one or more components, none "..", none absolute), opened for
  // reading once; a link on the way is followed only while it stays below this folder, as the
  // opened file itself shows. Throws FileError: LeadsOutside(), no_such_file_or_directory, or
  // the system's reason.
  OpenedFile OpenBelow(const std::filesystem::path& relative) const;

 private:
  friend class FolderLock;
  Folder(std::filesystem::path path, std::intptr_t handle)
      : path_(std::move(path)), handle_(handle) {}
  std::filesystem::path path_;
  std::intptr_t handle_ = -1;
};

// Held while a run writes into folder; a second run waits until the first lets go (or ends,
// however it ends), at most `patience`, then throws FileError with
// std::errc::device_or_resource_busy. A folder that cannot be written is refused at once. The
// lock's file is removed when it is let go.
class FolderLock {
 public:
  static constexpr const char* FileName = ".iqtest-author.lock";
  FolderLock(const Folder& folder, std::chrono::milliseconds patience);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  const Folder& folder_;
  std::intptr_t handle_ = -1;
};

// The random part of fresh names.
std::string RandomPart();
