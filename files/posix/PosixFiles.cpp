/*
 * Does the folder work through descriptors: a Folder holds one open directory, and names inside it
 * are handed to the *at() calls relative to that descriptor, so renaming the folder elsewhere does
 * not redirect them. OpenBelow takes a longer relative path through OpenBeneath and passes the
 * resulting descriptor to an OpenedFile, which asks for its kind and size at once and closes it at
 * the end. Failures are thrown as FileError, except that KindOf, IdentityOf and RemoveIfEmpty
 * answer with a value. Because errno carries the reason, it has to be read before a cleanup call
 * can change it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "files/Files.h"

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

int Descriptor(std::intptr_t handle) {
  return static_cast<int>(handle);
}

EntryKind KindOfMode(mode_t mode) {
  // Links show up here only for callers that stat with AT_SYMLINK_NOFOLLOW; a descriptor opened
  // for reading is already past the link.
  if (S_ISLNK(mode)) return EntryKind::Link;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISREG(mode)) return EntryKind::File;
  return EntryKind::Other;
}

// openat2 with RESOLVE_BENEATH decides containment on the walk the kernel itself makes; a kernel
// without it (before 5.6) gets the same walk made here, one component at a time.
int OpenBeneath(int folder, const fs::path& relative) {
  open_how how{};
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const long opened = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
  // Only ENOSYS leads to the walk below. Other failures are final, and errno stays as the kernel
  // set it for OpenBelow to read.
  if (opened >= 0 || errno != ENOSYS) return static_cast<int>(opened);

  // Each component is opened with O_NOFOLLOW; a link met is read and its text walked in turn,
  // so that ".." and absolute links are judged against the folder as the kernel would.
  std::vector<int> held{::dup(folder)};
  // close() may overwrite errno, so the failure paths below set it after this has run.
  const auto release = [&] {
    for (const int fd : held) ::close(fd);
  };
  // Kept in reverse, so the next component is at the back and a link's text can be put in front of
  // what remains.
  std::vector<fs::path> pending(relative.begin(), relative.end());
  std::reverse(pending.begin(), pending.end());
  int links = 0;
  while (!pending.empty()) {
    const fs::path part = pending.back();
    pending.pop_back();
    if (part.empty() || part == ".") continue;
    // Going up drops the newest descriptor instead of opening "..": for a/../b, a is pushed, then
    // popped, and b is opened from the folder itself. With only the folder left, going up would
    // leave it, which gives EXDEV, the error openat2 reports too.
    if (part == "..") {
      if (held.size() == 1) {
        release();
        errno = EXDEV;
        return -1;
      }
      ::close(held.back());
      held.pop_back();
      continue;
    }
    // A trailing slash yields an empty last part, so in "docs/" the part docs is not last and has
    // to be a folder.
    const bool last = pending.empty();
    // Folders on the way are opened with O_PATH, which needs no read permission on them; only the
    // last part is opened for reading.
    const int fd = ::openat(
        held.back(), part.c_str(),
        (last ? O_RDONLY | O_NONBLOCK | O_NOCTTY : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      if (last) {
        release();
        return fd;
      }
      held.push_back(fd);
      continue;
    }
    // O_NOFOLLOW reports a link as ELOOP, or as ENOTDIR when O_DIRECTORY is set too. A plain file
    // in a folder's place also gives ENOTDIR, so readlinkat tells the two apart.
    if (errno != ELOOP && errno != ENOTDIR) {
      const int error = errno;
      release();
      errno = error;
      return -1;
    }
    char target[4096];
    const ssize_t length = ::readlinkat(held.back(), part.c_str(), target, sizeof target - 1);
    if (length < 0) {
      // Not a link after all: a file where a folder was needed.
      release();
      errno = ENOTDIR;
      return -1;
    }
    // The count bounds links that lead back to themselves: the 41st ends the walk with ELOOP.
    if (++links > 40 || target[0] == '/') {
      release();
      errno = links > 40 ? ELOOP : EXDEV;
      return -1;
    }
    // readlinkat adds no terminating zero, so the length bounds the text. If docs links to v1/en,
    // then for docs/x the pending list goes from [x] to [x, en, v1], and v1, en and x are walked
    // in that order.
    const fs::path text(std::string(target, std::size_t(length)));
    std::vector<fs::path> parts(text.begin(), text.end());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) pending.push_back(*it);
  }
  // The path named the folder itself.
  const int fd = ::dup(held.back());
  release();
  return fd;
}

}  // namespace

OpenedFile::OpenedFile(fs::path path, std::intptr_t handle)
    : path_(std::move(path)), handle_(handle) {
  struct stat info {};
  if (::fstat(Descriptor(handle_), &info) != 0) throw FileError(path_, LastError());
  kind_ = KindOfMode(info.st_mode);
  size_ = static_cast<std::uintmax_t>(info.st_size);
}

OpenedFile::~OpenedFile() {
  if (handle_ >= 0) ::close(Descriptor(handle_));
}

std::vector<unsigned char> OpenedFile::Read(std::size_t count) {
  std::vector<unsigned char> bytes(count);
  std::size_t done = 0;
  // One read() may deliver less than asked, so it repeats until count is reached or the file ends.
  // A result shorter than count therefore means the end of the file.
  while (done < count) {
    const ssize_t got = ::read(Descriptor(handle_), bytes.data() + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(path_, LastError());
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

Folder Folder::Open(const fs::path& path) {
  // No O_NOFOLLOW here, unlike OpenChild: the starting path may itself be a link to a folder.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, LastError());
  return Folder(path, fd);
}

Folder::~Folder() {
  if (handle_ >= 0) ::close(Descriptor(handle_));
}

EntryKind Folder::KindOf(const fs::path& name) const {
  struct stat info {};
  if (::fstatat(Descriptor(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    // Only ENOENT means the name is free. Any other failure answers Other, so an entry that could
    // not be examined is not taken for a missing one.
    return errno == ENOENT ? EntryKind::None : EntryKind::Other;
  }
  return KindOfMode(info.st_mode);
}

Folder Folder::MakeFresh(const std::string& stem) const {
  // mkdirat both tests and takes the name in one step, so a name someone else took first just
  // leads to another. Attempts 0 to 100 make 101 tries before EEXIST is thrown.
  for (int attempt = 0;; ++attempt) {
    const fs::path name = FreshName(stem);
    if (::mkdirat(Descriptor(handle_), name.c_str(), 0777) == 0) return OpenChild(name);
    if (errno != EEXIST || attempt == 100) throw FileError(PathOf(name), LastError());
  }
}

Folder Folder::OpenChild(const fs::path& name) const {
  const int fd =
      ::openat(Descriptor(handle_), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const std::error_code error = errno == ELOOP ? LinkRefused() : LastError();
    throw FileError(PathOf(name), error);
  }
  return Folder(PathOf(name), fd);
}

void Folder::WriteNew(const fs::path& name, std::string_view bytes) const {
  // O_EXCL makes an existing name fail, a dangling link included, so nothing already there is
  // overwritten.
  const int file = ::openat(Descriptor(handle_), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file < 0) throw FileError(PathOf(name), LastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A write that accepts nothing is treated as a full device; going round again could loop
    // forever.
    if (written <= 0) {
      const std::error_code error =
          written < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
      ::close(file);
      throw FileError(PathOf(name), error);
    }
    done += static_cast<std::size_t>(written);
  }
  // Some file systems report a failed write only at close, so its result counts as part of the
  // write.
  if (::close(file) != 0) throw FileError(PathOf(name), LastError());
}

void Folder::Rename(const fs::path& from, const fs::path& to) const {
  if (::renameat(Descriptor(handle_), from.c_str(), Descriptor(handle_), to.c_str()) != 0) {
    throw FileError(PathOf(to), LastError());
  }
}

FileIdentity Folder::Identity() const {
  struct stat info {};
  if (::fstat(Descriptor(handle_), &info) != 0) throw FileError(path_, LastError());
  return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

std::optional<FileIdentity> Folder::IdentityOf(const fs::path& name) const {
  struct stat info {};
  if (::fstatat(Descriptor(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return FileIdentity{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

void Folder::RemoveTree(const fs::path& name) const {
  const int self = Descriptor(handle_);
  // Files and links are gone after this one call. A folder is refused with EISDIR on Linux, or
  // EPERM as POSIX has it, and goes on to be emptied.
  if (::unlinkat(self, name.c_str(), 0) == 0 || errno == ENOENT) return;
  if (errno != EISDIR && errno != EPERM) throw FileError(PathOf(name), LastError());
  // A folder, opened without following a link, so what is emptied is the folder at this name.
  const Folder inside = OpenChild(name);
  // closedir closes the descriptor it was given, and inside closes its own, so the listing gets a
  // duplicate.
  DIR* listing = ::fdopendir(::dup(Descriptor(inside.handle_)));
  if (!listing) throw FileError(PathOf(name), LastError());
  // Names are gathered before anything is removed, since removing entries during readdir can
  // disturb the listing.
  std::vector<fs::path> names;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(listing);
  for (const fs::path& each : names) inside.RemoveTree(each);
  if (::unlinkat(self, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
    throw FileError(PathOf(name), LastError());
  }
}

bool Folder::RemoveIfEmpty(const fs::path& name) const {
  // The system itself refuses a folder with entries, so there is no gap between a check and the
  // removal. A link is refused as well.
  return ::unlinkat(Descriptor(handle_), name.c_str(), AT_REMOVEDIR) == 0;
}

OpenedFile Folder::OpenBelow(const fs::path& relative) const {
  const int fd = OpenBeneath(Descriptor(handle_), relative);
  if (fd < 0) throw FileError(PathOf(relative), errno == EXDEV ? LeadsOutside() : LastError());
  return OpenedFile(PathOf(relative), fd);
}

// flock() belongs to the open file, not the process, so two runs in one process exclude each
// other too. The file is removed before it is let go; a run that locked a file since removed
// finds that its name no longer leads to it and takes the lock again.
FolderLock::FolderLock(const Folder& folder, std::chrono::milliseconds patience) : folder_(folder) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  const int at = Descriptor(folder.handle_);
  while (true) {
    const int fd = ::openat(at, FileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // A folder this user cannot write is named itself, not the lock nobody sees.
      if (errno == EACCES || errno == EPERM || errno == EROFS) {
        throw FileError(folder.Path(), LastError());
      }
      const std::error_code error = errno == ELOOP ? LinkRefused() : LastError();
      throw FileError(folder.PathOf(FileName), error);
    }
    // Asked without blocking, so that the wait stays in this loop, where the deadline can end it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat locked {
      }, named{};
      if (::fstat(fd, &locked) == 0 && ::fstatat(at, FileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
        handle_ = fd;
        return;
      }
    } else if (errno != EWOULDBLOCK) {
      const std::error_code error = LastError();
      ::close(fd);
      throw FileError(folder.PathOf(FileName), error);
    }
    ::close(fd);
    // Checked after an attempt, so even a patience of zero tries the lock once.
    if (std::chrono::steady_clock::now() > deadline) {
      throw FileError(folder.Path(), std::make_error_code(std::errc::device_or_resource_busy));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  ::unlinkat(Descriptor(folder_.handle_), FileName, 0);
  ::close(Descriptor(handle_));
}
