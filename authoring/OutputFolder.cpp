/*
 * Creates folders and files that must not exist beforehand, and makes runs that use the same
 * folder take turns through a lock file in it. A failed system call travels as an error code from
 * LastError into a FolderError, where Reason turns it into Russian words beside the printable
 * path. Fresh names are random, but the exclusive creation that follows decides whether a name was
 * free. The lock is held for the lifetime of a FolderLock. The Windows and POSIX halves give the
 * same functions by different system means.
 */
#include "authoring/OutputFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "authoring/Utf8Text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Has to be read right after the failing call, since another system call may overwrite the value.
// The category differs by platform, and Reason relies on that to tell Windows codes from errno
// values.
std::error_code LastError() {
#ifdef _WIN32
  return std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
  return std::error_code(errno, std::generic_category());
#endif
}

std::string RandomPart() {
  // One generator per thread needs no locking; the clock is mixed into the seed in case
  // random_device yields the same value on each run.
  static thread_local std::mt19937_64 generator{
      std::random_device{}() ^
      std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
  const char* digits = "0123456789abcdef";
  std::string part;
  std::uint64_t bits = generator();
  // Takes the low 32 bits, lowest digit first: bits ending in hex 2f start the part with "f2".
  for (int i = 0; i < 8; ++i, bits >>= 4) part += digits[bits & 15];
  return part;
}

}  // namespace

FolderError::FolderError(const fs::path& path, std::error_code code)
    : std::runtime_error(ShownPath(path) + ": " + Reason(code)), path_(path), code_(code) {}

std::string Reason(std::error_code code) {
#ifdef _WIN32
  // Codes made from std::errc belong to the generic category and skip this table; Windows codes
  // not listed here fall through to the portable conditions below.
  if (code.category() == std::system_category()) {
    switch (code.value()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        return "нет такого файла или папки";
      case ERROR_ACCESS_DENIED:
        return "нет прав на запись";
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION:
        return "файл занят другой программой";
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return "на диске нет места";
      case ERROR_WRITE_PROTECT:
        return "диск защищён от записи";
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return "такое имя уже занято";
      case ERROR_FILENAME_EXCED_RANGE:
        return "слишком длинное имя";
    }
  }
#endif
  // Maps a platform code to its portable condition, so one list of comparisons serves both
  // systems.
  const std::error_condition condition = code.default_error_condition();
  if (condition == std::errc::no_such_file_or_directory) return "нет такого файла или папки";
  if (condition == std::errc::permission_denied ||
      condition == std::errc::operation_not_permitted) {
    return "нет прав на запись";
  }
  if (condition == std::errc::no_space_on_device) return "на диске нет места";
  if (condition == std::errc::read_only_file_system) return "диск только для чтения";
  if (condition == std::errc::file_exists) return "такое имя уже занято";
  if (condition == std::errc::not_a_directory) return "в пути стоит файл, а не папка";
  if (condition == std::errc::is_a_directory) return "это папка, а не файл";
  if (condition == std::errc::too_many_symbolic_link_levels) {
    return "на этом месте ссылка, а ссылки здесь не открываются";
  }
  if (condition == std::errc::filename_too_long) return "слишком длинное имя";
  if (condition == std::errc::device_or_resource_busy) return "занято";
  if (condition == std::errc::directory_not_empty) return "папка не пуста";
  if (condition == std::errc::io_error) return "ошибка ввода-вывода на диске";
  return "ошибка системы № " + std::to_string(code.value());
}

std::string ShownPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return Printable(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

fs::path FreshName(const fs::path& folder, const std::string& stem) {
  while (true) {
    fs::path name = folder / (stem + "-" + RandomPart());
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // taken name.
    if (!fs::exists(fs::symlink_status(name, error))) return name;
  }
}

fs::path MakeFreshFolder(const fs::path& folder, const std::string& stem) {
  for (int attempt = 0;; ++attempt) {
    const fs::path name = FreshName(folder, stem);
#ifdef _WIN32
    const bool made = CreateDirectoryW(name.c_str(), nullptr) != 0;
    const bool taken = !made && GetLastError() == ERROR_ALREADY_EXISTS;
#else
    const bool made = ::mkdir(name.c_str(), 0777) == 0;
    const bool taken = !made && errno == EEXIST;
#endif
    if (made) return name;
    // Only a name taken between the check and the creation is worth another try. Attempts run from
    // 0 to 100, so the 101st collision is reported, as is any other failure at once.
    if (!taken || attempt == 100) throw FolderError(name, LastError());
  }
}

#ifdef _WIN32

void WriteNewFile(const fs::path& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw FolderError(path, LastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The length has to fit a DWORD, so the bytes go out in pieces of at most 1 MiB: 2.5 MiB takes
    // pieces of 1, 1 and 0.5 when each is written whole.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      // Kept before CloseHandle, which may replace the last error.
      const std::error_code error = LastError();
      CloseHandle(file);
      throw FolderError(path, error);
    }
    done += written;
  }
  if (!CloseHandle(file)) throw FolderError(path, LastError());
}

FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
    : path_(folder / FileName) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    // The share mode of 0 is the lock: while this handle is open, another open of the file fails.
    // Delete-on-close needs the DELETE right and has the system remove the file with the handle,
    // even if the process dies.
    handle_ = CreateFileW(
        path_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle_ != INVALID_HANDLE_VALUE) return;
    const DWORD error = GetLastError();
    // Held by another run, or being deleted as that run lets go.
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
    if (!held) throw FolderError(path_, LastError());
    // Checked after an attempt, so zero patience still tries once. The error names the folder,
    // since that is what is busy, not the lock file.
    if (std::chrono::steady_clock::now() > deadline) {
      throw FolderError(folder, std::make_error_code(std::errc::device_or_resource_busy));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FolderLock::~FolderLock() {
  CloseHandle(handle_);
}

#else

void WriteNewFile(const fs::path& path, std::string_view bytes) {
  // O_EXCL makes an existing name, even a dangling link, an error instead of overwriting it.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file < 0) throw FolderError(path, LastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno and would repeat forever, so it is reported as a full
    // disk.
    if (written <= 0) {
      const std::error_code error =
          written < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
      ::close(file);
      throw FolderError(path, error);
    }
    done += static_cast<std::size_t>(written);
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (::close(file) != 0) throw FolderError(path, LastError());
}

// flock() belongs to the open file, not the process, so two runs in one process exclude each
// other too. The file is removed before it is let go; a run that locked a file since removed
// finds that its path no longer leads to it and takes the lock again.
FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds patience)
    : path_(folder / FileName) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (true) {
    descriptor_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor_ < 0) throw FolderError(path_, LastError());
    // Does not block, so that the deadline below can be kept. A file left by a run that died
    // carries no lock and is simply taken over.
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
      struct stat locked {
      }, named{};
      // Suppose B opens the file, then A removes it and lets go: B's lock is now on a nameless
      // file, while C can create and lock a new one. Comparing device and inode sends B round
      // again.
      if (::fstat(descriptor_, &locked) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
          locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
        return;
      }
    } else if (errno != EWOULDBLOCK) {
      const std::error_code error = LastError();
      ::close(descriptor_);
      throw FolderError(path_, error);
    }
    ::close(descriptor_);
    descriptor_ = -1;
    if (std::chrono::steady_clock::now() > deadline) {
      throw FolderError(folder, std::make_error_code(std::errc::device_or_resource_busy));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Unlinking after the close could remove a file that another run had just locked.
FolderLock::~FolderLock() {
  ::unlink(path_.c_str());
  ::close(descriptor_);
}

#endif
