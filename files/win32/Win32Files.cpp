/*
 * Does the folder work through full paths: PathOf joins a name to the folder's path for each call,
 * while the handle a Folder holds pins that path and answers for its identity. OpenBelow opens
 * first and compares resolved paths afterwards, then hands the handle to an OpenedFile, which
 * reads and closes it. Removal runs through RemovePath, which descends into real folders only and
 * leaves each single deletion to RemoveOne. Failures are thrown as FileError, except that KindOf,
 * IdentityOf and RemoveIfEmpty answer with a value. GetLastError has to be read before the next
 * system call, cleanup included.
 */
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <memory>
#include <thread>

#include "files/Files.h"

namespace fs = std::filesystem;

// Windows has no calls relative to an open folder in its documented API, so each name is joined
// to the folder's path, and what keeps the path true is that the folder is held open without
// FILE_SHARE_DELETE: it cannot be renamed or removed, nor a folder above it renamed, while held.
// Every name is opened with FILE_FLAG_OPEN_REPARSE_POINT and its attributes looked at, so that a
// symbolic link, a junction or a mount point is seen as itself and never entered.

namespace {

std::error_code LastError() {
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

std::error_code ErrorOf(DWORD code) {
  return std::error_code(static_cast<int>(code), std::system_category());
}

HANDLE Handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t Stored(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

EntryKind KindOfAttributes(DWORD attributes) {
  // Tested first because a junction or a link to a folder carries the directory attribute as well,
  // and would otherwise pass for a real folder.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
  return EntryKind::File;
}

constexpr DWORD ShareAllButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE OpenFolderHandle(const fs::path& path, DWORD flags) {
  // FILE_LIST_DIRECTORY matters beyond listing: a handle opened for attributes alone takes no part
  // in share checks, and then leaving out FILE_SHARE_DELETE would hold nothing in place. Without
  // FILE_FLAG_BACKUP_SEMANTICS, CreateFileW does not open folders.
  return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                     ShareAllButDelete, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags,
                     nullptr);
}

// The path the system resolved an open handle to, without the \\?\ it starts with.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    // On success the length leaves out the terminating zero and is below the buffer size; when the
    // buffer is too small it is the size needed. So a result of 300 against 260 characters grows
    // the buffer to 301 and asks again.
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  // The UNC form is tested first because it also begins with the shorter prefix.
  // \\?\UNC\server\share loses 8 characters and gets two backslashes back, giving \\server\share;
  // \\?\C:\data becomes C:\data.
  if (path.starts_with(L"\\\\?\\UNC\\"))
    path = L"\\\\" + path.substr(8);
  else if (path.starts_with(L"\\\\?\\"))
    path = path.substr(4);
  return path;
}

bool SameText(wchar_t a, wchar_t b) {
  return std::towlower(a) == std::towlower(b);
}

// Whether inner is folder or lies below it, comparing as the file system does, without case.
bool IsBelow(std::wstring inner, std::wstring folder) {
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  // The backslash right after the folder's length is what keeps C:\data2\x from counting as below
  // C:\data. The size test comes first, so that neither the index nor std::equal runs past the end
  // of inner.
  return inner.size() > folder.size() && inner[folder.size()] == L'\\' &&
         std::equal(folder.begin(), folder.end(), inner.begin(), SameText);
}

void RemoveOne(const fs::path& path, DWORD attributes) {
  // Windows refuses to delete an entry marked read-only, so the mark is cleared first. If that
  // fails, the deletion below reports it.
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(path.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
  }
  // A reparse point is opened as itself and deleted when that handle closes, so only the link
  // goes, whether it leads to a file or a folder.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    const HANDLE link = CreateFileW(
        path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_DELETE_ON_CLOSE,
        nullptr);
    if (link == INVALID_HANDLE_VALUE) throw FileError(path, LastError());
    CloseHandle(link);
    // Wine cannot remove a Unix link this way, nor any other way that leaves its target alone
    // (its RemoveDirectoryW removes the target): then the link stays, and is said to.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
      throw FileError(path, std::make_error_code(std::errc::operation_not_supported));
    }
    return;
  }
  const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
  if (!(folder ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str()))) {
    const DWORD error = GetLastError();
    // An entry that has disappeared in the meantime counts as removed.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
      throw FileError(path, ErrorOf(error));
    }
  }
}

void RemovePath(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    throw FileError(path, ErrorOf(error));
  }
  // A link to a folder is not descended into, or the contents of its target would be deleted; it
  // goes straight to RemoveOne.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW((path / L"*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
      // Closes the search at the end of this block, also when a removal throws. It has to be
      // closed before RemoveOne below, because an open search keeps the folder in use.
      const std::unique_ptr<void, decltype(&FindClose)> closing(search, &FindClose);
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // Real folders recurse so that they are empty by the time they are removed; files and
        // links are deleted directly with the attributes the listing already gave.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
          RemovePath(path / name);
        } else {
          RemoveOne(path / name, found.dwFileAttributes);
        }
      } while (FindNextFileW(search, &found));
    }
  }
  RemoveOne(path, attributes);
}

}  // namespace

OpenedFile::OpenedFile(fs::path path, std::intptr_t handle)
    : path_(std::move(path)), handle_(handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(Handle(handle_), &info)) throw FileError(path_, LastError());
  kind_ = KindOfAttributes(info.dwFileAttributes);
  // The size comes in two 32-bit halves, and the high one is widened before the shift so its bits
  // are kept: high 1 and low 5 give 4294967301.
  size_ = std::uintmax_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
}

OpenedFile::~OpenedFile() {
  // -1 is INVALID_HANDLE_VALUE as an integer and marks an object with nothing to close.
  if (handle_ != -1) CloseHandle(Handle(handle_));
}

std::vector<unsigned char> OpenedFile::Read(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  std::size_t done = 0;
  while (done < count) {
    // ReadFile takes a 32-bit count, so a larger size_t is split into pieces of at most 1 MiB: 2.5
    // MiB takes two full pieces and a half one.
    const DWORD chunk = DWORD(std::min<std::size_t>(count - done, 1 << 20));
    DWORD got = 0;
    if (!ReadFile(Handle(handle_), bytes.data() + done, chunk, &got, nullptr)) {
      throw FileError(path_, LastError());
    }
    // Success with zero bytes is the end of the file, and the result is then cut to what was read.
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

Folder Folder::Open(const fs::path& path) {
  // Without FILE_FLAG_OPEN_REPARSE_POINT a link given as the starting path is followed; OpenChild
  // passes the flag and refuses one.
  const HANDLE handle = OpenFolderHandle(path, 0);
  if (handle == INVALID_HANDLE_VALUE) throw FileError(path, LastError());
  BY_HANDLE_FILE_INFORMATION info{};
  // CreateFileW with these flags opens a plain file just as well, so the attributes have to show
  // that this is a folder.
  if (!GetFileInformationByHandle(handle, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(handle);
    throw FileError(path, std::make_error_code(std::errc::not_a_directory));
  }
  return Folder(path, Stored(handle));
}

Folder::~Folder() {
  if (handle_ != -1) CloseHandle(Handle(handle_));
}

EntryKind Folder::KindOf(const fs::path& name) const {
  const DWORD attributes = GetFileAttributesW(PathOf(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Only the two not-found errors mean the name is free. Any other failure answers Other, so an
    // entry that could not be examined is not taken for a missing one.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::None
                                                                          : EntryKind::Other;
  }
  return KindOfAttributes(attributes);
}

Folder Folder::MakeFresh(const std::string& stem) const {
  for (int attempt = 0;; ++attempt) {
    const fs::path name = FreshName(stem);
    // Creating the folder is also the test whether the name is free, so two runs cannot both get
    // it. After 101 attempts ERROR_ALREADY_EXISTS is thrown like any other error.
    if (CreateDirectoryW(PathOf(name).c_str(), nullptr)) return OpenChild(name);
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS || attempt == 100)
      throw FileError(PathOf(name), ErrorOf(error));
  }
}

Folder Folder::OpenChild(const fs::path& name) const {
  const fs::path path = PathOf(name);
  const HANDLE handle = OpenFolderHandle(path, FILE_FLAG_OPEN_REPARSE_POINT);
  if (handle == INVALID_HANDLE_VALUE) throw FileError(path, LastError());
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = GetFileInformationByHandle(handle, &info);
  if (!read || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // The reason is worked out before CloseHandle, which could replace the last error. A link is
    // reported as a refused link even though it may carry the directory attribute too.
    const std::error_code error = !read ? LastError()
                                  : (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                                      ? LinkRefused()
                                      : std::make_error_code(std::errc::not_a_directory);
    CloseHandle(handle);
    throw FileError(path, error);
  }
  return Folder(path, Stored(handle));
}

void Folder::WriteNew(const fs::path& name, std::string_view bytes) const {
  const fs::path path = PathOf(name);
  // CREATE_NEW fails on a name that exists, so nothing is overwritten, and the share mode of 0
  // keeps others from opening the file until it is complete.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw FileError(path, LastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile also takes a 32-bit count, hence the pieces of at most 1 MiB. Empty input skips
    // the loop and leaves an empty file.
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

void Folder::Rename(const fs::path& from, const fs::path& to) const {
  // Without MOVEFILE_REPLACE_EXISTING the call would fail when the new name is taken by a file,
  // where renameat replaces it.
  if (!MoveFileExW(PathOf(from).c_str(), PathOf(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw FileError(PathOf(to), LastError());
  }
}

namespace {

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return {};
  // The volume serial number is part of the identity because file indexes are unique only within
  // one volume.
  return FileIdentity{info.dwVolumeSerialNumber,
                      std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

}  // namespace

FileIdentity Folder::Identity() const {
  const std::optional<FileIdentity> identity = IdentityOfHandle(Handle(handle_));
  // Nothing is called between the failed query and this line, so LastError still gives that
  // query's reason.
  if (!identity) throw FileError(path_, LastError());
  return *identity;
}

std::optional<FileIdentity> Folder::IdentityOf(const fs::path& name) const {
  // Asks for attributes only and shares everything, so looking at an entry does not get in the way
  // of others using it. A link is opened as itself, so the identity is the link's and not its
  // target's.
  const HANDLE handle =
      CreateFileW(PathOf(name).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
  CloseHandle(handle);
  return identity;
}

void Folder::RemoveTree(const fs::path& name) const {
  RemovePath(PathOf(name));
}

bool Folder::RemoveIfEmpty(const fs::path& name) const {
  const fs::path path = PathOf(name);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // RemoveDirectoryW would remove a junction whatever its target holds, so links are turned away
  // first. For a real folder the system refuses when it has entries.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         RemoveDirectoryW(path.c_str());
}

OpenedFile Folder::OpenBelow(const fs::path& relative) const {
  const fs::path path = PathOf(relative);
  // Links are followed here on purpose, since the check below judges where they lead.
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open as well, which OpenedFile then reports as its
  // kind. Sharing only reads keeps the contents from being written while the file is held.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw FileError(path, LastError());
  // Containment is decided on what was opened: the path the system resolved the handle to,
  // every link on the way followed, against the folder's own.
  const std::wstring opened = FinalPath(handle), folder = FinalPath(Handle(handle_));
  // Both paths come from FinalPath, so a short name or a link in the folder's own path does not
  // make them differ. A path the system cannot give is refused like one that leads outside.
  if (opened.empty() || folder.empty() || !IsBelow(opened, folder)) {
    CloseHandle(handle);
    throw FileError(path, LeadsOutside());
  }
  return OpenedFile(path, Stored(handle));
}

FolderLock::FolderLock(const Folder& folder, std::chrono::milliseconds patience) : folder_(folder) {
  const fs::path path = folder.PathOf(FileName);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    // The share mode of 0 is the lock itself: while this handle is open, a second open fails with
    // a sharing violation. FILE_FLAG_DELETE_ON_CLOSE removes the file when the handle closes, also
    // when the process ends without running the destructor, so no stale lock stays behind.
    const HANDLE handle = CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = Stored(handle);
      return;
    }
    // Kept at once, because GetFileAttributesW below sets its own last error.
    const DWORD error = GetLastError();
    // Held by another run, or being deleted as that run lets go; access denied with no lock
    // file there is a folder this user cannot write.
    const bool there = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    const bool held = error == ERROR_SHARING_VIOLATION || (error == ERROR_ACCESS_DENIED && there);
    if (!held) throw FileError(error == ERROR_ACCESS_DENIED ? folder.Path() : path, ErrorOf(error));
    // Checked after an attempt, so even a patience of zero tries the lock once.
    if (std::chrono::steady_clock::now() > deadline) {
      throw FileError(folder.Path(), std::make_error_code(std::errc::device_or_resource_busy));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  // Closing both releases the lock and deletes the file, so no separate removal is needed.
  CloseHandle(Handle(handle_));
}
