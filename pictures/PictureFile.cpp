#include "pictures/PictureFile.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "text/Utf16.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"

namespace {

std::string ExtensionOf(const std::string& path) {
  const auto nameStart = path.find_last_of("/\\");
  const auto dot = path.rfind('.');
  // A dot before the last separator belongs to a directory: "dir.v2/photo" has its dot at 3 and
  // slash at 6, so the extension is empty.
  if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) return {};
  return path.substr(dot + 1);
}

// Changes A-Z only, whatever the locale, so UTF-8 bytes pass through intact.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Reads at an offset, so that seeking is only remembering where the next read starts, and in
// blocks far larger than the decoder asks for: a read is a round trip to the system (under Wine
// to its server), a question picture fits in one block, and a large file is read at most one
// block past what the decode needs.
class SystemFile final : public PictureFileInput {
 public:
#ifdef _WIN32
  using Handle = HANDLE;
#else
  using Handle = int;
#endif
  SystemFile(Handle handle, std::uint64_t size) : handle_(handle), size_(size) {}
  ~SystemFile() override {
#ifdef _WIN32
    CloseHandle(handle_);
#else
    close(handle_);
#endif
  }
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;

  std::size_t Read(unsigned char* buffer, std::size_t size) override {
    std::size_t total = 0;
    while (!failed_ && total < size) {
      if (offset_ >= blockStart_ && offset_ < blockStart_ + block_.size()) {
        const auto from = static_cast<std::size_t>(offset_ - blockStart_);
        const std::size_t count = std::min(size - total, block_.size() - from);
        std::memcpy(buffer + total, block_.data() + from, count);
        total += count;
        offset_ += count;
        continue;
      }
      if (size - total >= BlockSize) {
        const std::size_t got = ReadAt(buffer + total, size - total, offset_);
        if (got == 0) break;
        total += got;
        offset_ += got;
        continue;
      }
      block_.resize(BlockSize);
      block_.resize(ReadAt(block_.data(), BlockSize, offset_));
      blockStart_ = offset_;
      if (block_.empty()) break;
    }
    return total;
  }
  std::uint64_t Offset() const override {
    return offset_;
  }
  void SeekTo(std::uint64_t offset) override {
    offset_ = offset;
  }
  std::uint64_t KnownSize() const override {
    return size_;
  }
  bool Failed() const override {
    return failed_;
  }

 private:
  // Some bytes from offset, 0 at the end or on an error, which is remembered.
  std::size_t ReadAt(unsigned char* buffer, std::size_t size, std::uint64_t offset) {
#ifdef _WIN32
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(handle_, buffer, wanted, &got, &at)) {
      if (GetLastError() != ERROR_HANDLE_EOF) failed_ = true;
      return 0;
    }
    return got;
#else
    for (;;) {
      const ssize_t got = pread(handle_, buffer, size, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) {
        failed_ = true;
        return 0;
      }
    }
#endif
  }

  static constexpr std::size_t BlockSize = std::size_t{1} << 18;

  Handle handle_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
  bool failed_ = false;
  // The bytes last read from the file, from blockStart_ on.
  std::vector<unsigned char> block_;
  std::uint64_t blockStart_ = 0;
};

class SystemFiles final : public PictureFiles {
 public:
  std::unique_ptr<PictureFileInput> Open(const std::string& path) const override {
#ifdef _WIN32
    const HANDLE file =
        CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
      CloseHandle(file);
      return nullptr;
    }
    return std::make_unique<SystemFile>(file, static_cast<std::uint64_t>(size.QuadPart));
#else
    // Without O_NONBLOCK an open waits for another program's lease on the file to be broken.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return nullptr;
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
      close(file);
      return nullptr;
    }
    return std::make_unique<SystemFile>(file, static_cast<std::uint64_t>(status.st_size));
#endif
  }
};

std::vector<unsigned char> ReadAll(PictureFileInput& file) {
  std::vector<unsigned char> bytes;
  unsigned char chunk[1 << 16];
  for (std::size_t count; (count = file.Read(chunk, sizeof chunk)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  return bytes;
}

Picture LoadNow(const std::string& path, PictureSize visible, int dpi, PixelLayout layout,
                const PictureFiles& files) {
  const std::unique_ptr<PictureFileInput> file = files.Open(path);
  if (file == nullptr) throw FileOpenError(path);
  const std::string extension = ExtensionOf(path);
  const std::string kind = AsciiLower(extension);
  if (kind == "jpg" || kind == "jpeg") {
    try {
      Picture picture = DecodeJpegAt(*file, visible, dpi, {}, layout);
      if (file->Failed()) throw FileOpenError(path);
      return picture;
    } catch (const JpegError&) {
      if (file->Failed()) throw FileOpenError(path);
      throw;
    }
  }
  if (kind != "bmp" && kind != "ico") throw UnknownExtensionError(extension);
  const std::vector<unsigned char> bytes = ReadAll(*file);
  if (file->Failed()) throw FileOpenError(path);
  return DecodePicture(bytes, extension, visible);
}

#ifdef _WIN32
// The system's own lock and condition variable. Under std::mutex and std::condition_variable
// here lie winpthreads' condition variables, which wait on kernel objects: under Wine a round
// trip to its server on either side of each handover. These wait on an address, in the process.
class Lock {
 public:
  void lock() { AcquireSRWLockExclusive(&lock_); }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }
  SRWLOCK* Native() { return &lock_; }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
};

class Condition {
 public:
  void notify_one() { WakeConditionVariable(&condition_); }

  template <class Ready>
  void wait(std::unique_lock<Lock>& lock, Ready ready) {
    while (!ready()) SleepConditionVariableSRW(&condition_, lock.mutex()->Native(), INFINITE, 0);
  }

  template <class Ready>
  bool wait_for(std::unique_lock<Lock>& lock, std::chrono::milliseconds limit, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      SleepConditionVariableSRW(&condition_, lock.mutex()->Native(),
                                static_cast<DWORD>(left.count()), 0);
    }
    return true;
  }

 private:
  CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};
#else
using Lock = std::mutex;
using Condition = std::condition_variable;
#endif

// What the worker hands over, kept alive by whichever of the two ends last.
struct Outcome {
  Lock mutex;
  Condition done;
  bool finished = false;
  Picture picture;
  std::exception_ptr error;
};

// A thread that runs one load at a time, for as long as the program runs: a thread made for
// each load costs about a millisecond under Wine, a fair part of a question picture's load.
struct Worker {
  Lock mutex;
  Condition wake;
  std::function<void()> job;
  bool busy = false;
};

void Serve(const std::shared_ptr<Worker>& worker) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(worker->mutex);
      worker->wake.wait(lock, [&] { return static_cast<bool>(worker->job); });
      job = std::move(worker->job);
      worker->job = nullptr;
    }
    job();
  }
}

// The worker, marked busy for the caller. One still busy with a load its caller gave up on is
// left to it, and a new one takes its place.
std::shared_ptr<Worker> ClaimWorker() {
  static std::mutex choosing;
  // Never destroyed: the workers outlive every static object.
  static auto* const current = new std::shared_ptr<Worker>();
  const std::lock_guard choice(choosing);
  if (*current != nullptr) {
    const std::lock_guard lock((*current)->mutex);
    if (!(*current)->busy) {
      (*current)->busy = true;
      return *current;
    }
  }
  auto worker = std::make_shared<Worker>();
  worker->busy = true;
  std::thread([worker] { Serve(worker); }).detach();
  *current = worker;
  return worker;
}

}  // namespace

std::shared_ptr<const PictureFiles> SystemPictureFiles() {
  static const std::shared_ptr<const PictureFiles> files = std::make_shared<SystemFiles>();
  return files;
}

Picture LoadPictureFile(const std::string& path, PictureSize visible, int dpi, PixelLayout layout) {
  return LoadPictureFile(path, visible, SystemPictureFiles(), PictureLoadLimit, dpi, layout);
}

Picture LoadPictureFile(const std::string& path, PictureSize visible,
                        std::shared_ptr<const PictureFiles> files, std::chrono::milliseconds limit,
                        int dpi, PixelLayout layout) {
  auto outcome = std::make_shared<Outcome>();
  std::shared_ptr<Worker> worker;
  try {
    worker = ClaimWorker();
  } catch (const std::system_error&) {
    // No thread to be had: the load runs here, as it would without the deadline.
    return LoadNow(path, visible, dpi, layout, *files);
  }
  {
    const std::lock_guard lock(worker->mutex);
    worker->job = [self = worker.get(), outcome, path, visible, dpi, layout, files] {
      Picture picture;
      std::exception_ptr error;
      try {
        picture = LoadNow(path, visible, dpi, layout, *files);
      } catch (...) {
        error = std::current_exception();
      }
      // Free before the caller hears of it, so that its next load finds this worker free.
      {
        const std::lock_guard lock(self->mutex);
        self->busy = false;
      }
      const std::lock_guard lock(outcome->mutex);
      outcome->picture = std::move(picture);
      outcome->error = error;
      outcome->finished = true;
      outcome->done.notify_one();
    };
  }
  worker->wake.notify_one();
  std::unique_lock lock(outcome->mutex);
  if (!outcome->done.wait_for(lock, limit, [&] { return outcome->finished; })) {
    throw FileOpenError(path);
  }
  if (outcome->error) std::rethrow_exception(outcome->error);
  return std::move(outcome->picture);
}

Picture DecodePicture(std::span<const unsigned char> bytes, std::string_view extension,
                      PictureSize visible) {
  const std::string kind = AsciiLower(extension);
  if (kind == "jpg" || kind == "jpeg") return DecodeJpeg(bytes, visible);
  if (kind == "bmp") return DecodeBmp(bytes, visible);
  if (kind == "ico") return DecodeIco(bytes, visible);
  // Reports the extension as given, not lowercased.
  throw UnknownExtensionError(std::string(extension));
}
