/*
 * Turns system error codes into Russian reasons, moves open handles between owners and picks
 * unused names. A FileError joins the printable path to the reason for its code. OpenedFile and
 * Folder each own one handle, and their moves keep it with exactly one owner.
 */
#include "files/Files.h"

#include <chrono>
#include <random>
#include <utility>

#include "text/Printable.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

std::string RandomPart() {
  // Each thread has its own generator, so calls need no lock. The clock still varies the seed
  // where random_device repeats its values.
  static thread_local std::mt19937_64 generator{
      std::random_device{}() ^
      std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
  const char* digits = "0123456789abcdef";
  std::string part;
  std::uint64_t bits = generator();
  // Takes four bits at a time from the low end, so the lowest digit comes first: bits ending in
  // hex 2f begin the text with "f2".
  for (int i = 0; i < 8; ++i, bits >>= 4) part += digits[bits & 15];
  return part;
}

// The message is for people; the unaltered path and code are kept beside it, so callers can still
// test them.
FileError::FileError(const fs::path& path, std::error_code code)
    : std::runtime_error(ShownPath(path) + ": " + WriteFailureReason(code)),
      path_(path),
      code_(code) {}

std::string WriteFailureReason(std::error_code code) {
#ifdef _WIN32
  // Windows' own codes are matched by number, which keeps apart cases that the portable conditions
  // may merge. Codes made from std::errc, such as LeadsOutside(), belong to the generic category
  // and skip this block, as does a system code without a case once the switch ends.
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
      case ERROR_DIR_NOT_EMPTY:
        return "папка не пуста";
      case ERROR_DIRECTORY:
        return "это не папка";
      case ERROR_CANT_ACCESS_FILE:
      case ERROR_CANT_RESOLVE_FILENAME:
        return "на этом месте ссылка, а ссылки здесь не открываются";
      case ERROR_NOT_SAME_DEVICE:
        return "ведёт за пределы папки";
      case ERROR_INVALID_NAME:
      case ERROR_BAD_PATHNAME:
        return "такое имя здесь недопустимо";
      case ERROR_NOT_READY:
        return "диск не готов";
    }
  }
#endif
  // Maps the code to a portable condition, so one list serves errno values and std::errc codes
  // alike.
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
  if (condition == std::errc::cross_device_link) return "ведёт за пределы папки";
  if (condition == std::errc::operation_not_supported) {
    return "это ссылка, и система не даёт удалить её саму, не тронув того, куда она ведёт";
  }
  if (condition == std::errc::text_file_busy) return "файл занят другой программой";
  // Shows the original code's number, not the mapped condition's, so it can be looked up in the
  // system's own list.
  return "ошибка системы № " + std::to_string(code.value());
}

bool DeniesWriting(std::error_code code) {
#ifdef _WIN32
  // A system code is decided here and never reaches the portable test, where a library may map a
  // sharing violation to permission_denied. A busy file therefore doesn't count as denied.
  if (code.category() == std::system_category()) {
    return code.value() == ERROR_ACCESS_DENIED || code.value() == ERROR_WRITE_PROTECT;
  }
#endif
  return code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
         code == std::errc::read_only_file_system;
}

// A handle of -1 is none, on both systems; the destructors close any other.
OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : path_(std::move(other.path_)),
      handle_(other.handle_),
      kind_(other.kind_),
      size_(other.size_) {
  // Without this both destructors would close the same handle.
  other.handle_ = -1;
}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
  // Swapping closes nothing here: the handle held before passes to other and is closed when other
  // is destroyed. Assigning an object to itself changes nothing.
  std::swap(path_, other.path_);
  std::swap(handle_, other.handle_);
  std::swap(kind_, other.kind_);
  std::swap(size_, other.size_);
  return *this;
}

Folder::Folder(Folder&& other) noexcept : path_(std::move(other.path_)), handle_(other.handle_) {
  other.handle_ = -1;
}

Folder& Folder::operator=(Folder&& other) noexcept {
  // As with OpenedFile, the folder held before stays open until other is destroyed.
  std::swap(path_, other.path_);
  std::swap(handle_, other.handle_);
  return *this;
}

std::string ShownPath(const fs::path& path) {
  // The string must be a named local, because the view passed on points into it. The cast is
  // needed as u8string gives char8_t in C++20.
  const std::u8string text = path.u8string();
  return Printable(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

fs::path Folder::FreshName(const std::string& stem) const {
  while (true) {
    fs::path name = fs::path(stem + "-" + RandomPart());
    // A link counts as taken, wherever it leads. The name is only free at this moment and is not
    // reserved, so whoever creates it must still refuse an existing entry, as WriteNew does.
    if (KindOf(name) == EntryKind::None) return name;
  }
}
