#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "files/Files.h"

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

}  // namespace

fs::path MakeFreshFolder(const fs::path& folder, const std::string& stem) {
  for (int attempt = 0;; ++attempt) {
    const fs::path name = FreshName(folder, stem);
    if (::mkdir(name.c_str(), 0777) == 0) return name;
    if (errno != EEXIST || attempt == 100) throw FileError(name, LastError());
  }
}

void WriteNewFile(const fs::path& path, std::string_view bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file < 0) throw FileError(path, LastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const std::error_code error =
          written < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
      ::close(file);
      throw FileError(path, error);
    }
    done += static_cast<std::size_t>(written);
  }
  if (::close(file) != 0) throw FileError(path, LastError());
}

// flock() belongs to the open file, not the process, so two runs in one process exclude each
// other too. The file is removed before it is let go; a run that locked a file since removed
// finds that its path no longer leads to it and takes the lock again.
FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
    : path_(folder / FileName) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    descriptor_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor_ < 0) throw FileError(path_, LastError());
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
      struct stat locked {
      }, named{};
      if (::fstat(descriptor_, &locked) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
          locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
        return;
      }
    } else if (errno != EWOULDBLOCK) {
      const std::error_code error = LastError();
      ::close(descriptor_);
      throw FileError(path_, error);
    }
    ::close(descriptor_);
    descriptor_ = -1;
    if (std::chrono::steady_clock::now() > deadline) {
      throw FileError(folder, std::make_error_code(std::errc::device_or_resource_busy));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  ::unlink(path_.c_str());
  ::close(descriptor_);
}
