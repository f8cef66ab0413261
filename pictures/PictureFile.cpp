/*
 * Turns a picture file, or bytes in memory, into a Picture by choosing a decoder from the
 * extension. JPEG files are decoded straight from a seekable reader, while BMP and ICO files are
 * first read whole and then go through the in-memory path. The reader keeps its read failure as
 * state, so the loader must check it after reading or decoding and before trusting the result.
 */
#include "pictures/PictureFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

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

// A picture file, read as the decoder asks. A read error ends the data and is remembered, so
// that the load reports the file as unreadable whatever the decoder made of the rest.
class PictureFileInput final : public JpegInput {
 public:
  explicit PictureFileInput(const std::string& path) {
    // The path bytes are taken as UTF-8, which gives the wide name needed on Windows.
    const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
    std::error_code error;
    // Leaves file_ null, which Opened() reports; directories are turned away here because fopen
    // may accept them.
    if (!std::filesystem::is_regular_file(fsPath, error)) return;
#ifdef _WIN32
    file_ = _wfopen(fsPath.c_str(), L"rb");
#else
    file_ = std::fopen(fsPath.c_str(), "rb");
#endif
    const std::uintmax_t size = std::filesystem::file_size(fsPath, error);
    if (!error) size_ = size;
  }
  ~PictureFileInput() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  PictureFileInput(const PictureFileInput&) = delete;
  PictureFileInput& operator=(const PictureFileInput&) = delete;

  bool Opened() const {
    return file_ != nullptr;
  }
  bool Failed() const {
    return failed_;
  }

  std::size_t Read(unsigned char* buffer, std::size_t size) override {
    if (failed_) return 0;
    // SeekTo only records the target, so the real seek happens here, once, however many moves came
    // before.
    if (seekPending_) {
#ifdef _WIN32
      failed_ = _fseeki64(file_, static_cast<long long>(offset_), SEEK_SET) != 0;
#else
      failed_ = fseeko(file_, static_cast<off_t>(offset_), SEEK_SET) != 0;
#endif
      seekPending_ = false;
      if (failed_) return 0;
    }
    const std::size_t count = std::fread(buffer, 1, size, file_);
    // A short count alone is just the end of the file; only a stream error marks failure.
    if (count < size && std::ferror(file_)) failed_ = true;
    offset_ += count;
    return count;
  }
  std::uint64_t Offset() const override {
    return offset_;
  }
  std::uint64_t KnownSize() const override {
    return size_;
  }
  // Seeking past the end is allowed; the next read then finds nothing.
  void SeekTo(std::uint64_t offset) override {
    if (offset == offset_) return;
    offset_ = offset;
    seekPending_ = true;
  }

  // For the bitmap decoders, which take the whole file.
  std::vector<unsigned char> ReadAll() {
    std::vector<unsigned char> bytes;
    unsigned char chunk[1 << 16];
    // Zero means either end or failure, so callers must check Failed() afterwards.
    for (std::size_t count; (count = Read(chunk, sizeof chunk)) > 0;) {
      bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
  }

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t offset_ = 0;
  std::uint64_t size_ = UnknownSize;
  bool seekPending_ = false;
  bool failed_ = false;
};

}  // namespace

Picture LoadPictureFile(const std::string& path, PictureSize visible) {
  PictureFileInput file(path);
  if (!file.Opened()) throw FileOpenError(path);
  const std::string extension = ExtensionOf(path);
  const std::string kind = AsciiLower(extension);
  if (kind == "jpg" || kind == "jpeg") {
    try {
      Picture picture = DecodeJpeg(file, visible);
      if (file.Failed()) throw FileOpenError(path);
      return picture;
    } catch (const JpegError&) {
      // A failed read looks like truncated data to the decoder, so its JPEG error is replaced by
      // the real cause.
      if (file.Failed()) throw FileOpenError(path);
      throw;
    }
  }
  // Checked before ReadAll, so a file of unknown type is never read.
  if (kind != "bmp" && kind != "ico") throw UnknownExtensionError(extension);
  const std::vector<unsigned char> bytes = file.ReadAll();
  if (file.Failed()) throw FileOpenError(path);
  return DecodePicture(bytes, extension, visible);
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
