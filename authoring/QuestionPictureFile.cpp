#include "authoring/QuestionPictureFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

// jpeglib.h needs size_t and FILE declared first; only the message codes are used here.
#include <jerror.h>
#include <jpeglib.h>

#include "files/Files.h"
#include "pictures/ByteOrder.h"
#include "pictures/Decoders.h"
#include "pictures/Orientation.h"
#include "pictures/PictureErrors.h"
#include "pictures/PngDecoder.h"
#include "pictures/Reduction.h"
#include "text/Printable.h"
#include "text/Utf8.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::span<const unsigned char>;

// A file's name is quoted whole unless it is far longer than any real one.
std::string Quoted(const std::string& written) {
  return "«" + Excerpt(written, 200) + "»";
}

enum class Format { Jpeg, Png, Other };

// What the first bytes say, and for a format that is not read, its name for the message.
Format Sniff(Bytes bytes, std::string& other) {
  if (StartsWith(bytes, 0, "\xFF\xD8\xFF")) return Format::Jpeg;
  if (HasPngSignature(bytes)) return Format::Png;
  if (StartsWith(bytes, 0, "GIF8")) other = "GIF";
  if (StartsWith(bytes, 0, "BM")) other = "BMP";
  if (StartsWith(bytes, 0, std::string_view("II*\0", 4)) ||
      StartsWith(bytes, 0, std::string_view("MM\0*", 4))) {
    other = "TIFF";
  }
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WEBP")) other = "WebP";
  if (StartsWith(bytes, 4, "ftypheic") || StartsWith(bytes, 4, "ftypheix") ||
      StartsWith(bytes, 4, "ftypmif1")) {
    other = "HEIC";
  }
  if (StartsWith(bytes, 4, "ftypavif")) other = "AVIF";
  if (StartsWith(bytes, 0, "%PDF")) other = "PDF";
  return Format::Other;
}

enum class Structure { Whole, Truncated, Damaged };

// libjpeg takes a file that ends early as if its end of image had come, and draws the rest
// grey. The segments are walked to the end-of-image marker, the entropy-coded data skipped up to
// the next marker, so that a file cut short is told from a damaged one; the camera's orientation
// is read on the way.
Structure JpegStructure(Bytes bytes, int& orientation) {
  orientation = 1;
  bool orientationSeen = false;
  std::size_t at = 2;
  while (true) {
    if (at >= bytes.size()) return Structure::Truncated;
    if (bytes[at] != 0xFF) return Structure::Damaged;
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    if (at >= bytes.size()) return Structure::Truncated;
    const unsigned marker = bytes[at++];
    if (marker == 0xD9) return Structure::Whole;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0x00 || marker == 0xD8) return Structure::Damaged;
    if (at + 2 > bytes.size()) return Structure::Truncated;
    const std::size_t length = Big16(&bytes[at]);
    if (length < 2) return Structure::Damaged;
    if (at + length > bytes.size()) return Structure::Truncated;
    if (marker == 0xE1 && !orientationSeen && length >= 8 &&
        StartsWith(bytes.subspan(at + 2), 0, std::string_view("Exif\0\0", 6))) {
      orientationSeen = true;
      orientation = ExifOrientation(bytes.subspan(at + 8, length - 8));
    }
    at += length;
    if (marker != 0xDA) continue;
    while (true) {
      const void* found = std::memchr(bytes.data() + at, 0xFF, bytes.size() - at);
      if (!found) return Structure::Truncated;
      at = std::size_t(static_cast<const unsigned char*>(found) - bytes.data());
      if (at + 1 >= bytes.size()) return Structure::Truncated;
      const unsigned next = bytes[at + 1];
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        at += 2;
        continue;
      }
      if (next == 0xFF) {
        ++at;
        continue;
      }
      break;
    }
  }
}

// The decoder's limits in the words of whoever took the photo.
std::string JpegRefusal(int code, const std::string& written) {
  const std::string picture = "картинка " + Quoted(written);
  switch (code) {
    case JERR_NO_BACKING_STORE:
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
      return picture +
             " слишком велика для JPEG, которые здесь читаются; сохраните её в меньшем "
             "размере";
    case JERR_ARITH_NOTIMPL:
      return picture +
             " сжата арифметическим кодированием, а такие JPEG здесь не читаются; "
             "сохраните её заново обычным JPEG";
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
      return picture + " повреждена: часть сжатых данных JPEG испорчена или потеряна";
    case JERR_BAD_PROGRESSION:
      return picture +
             " не читается: JPEG повреждён или разбирать его слишком долго; сохраните "
             "её заново";
  }
  return picture + " повреждена: JPEG не читается";
}

Picture DecodeQuestionJpeg(Bytes bytes, const std::string& written, PictureSize box) {
  int orientation = 1;
  switch (JpegStructure(bytes, orientation)) {
    case Structure::Truncated:
      throw QuestionPictureError("картинка " + Quoted(written) +
                                 " обрезана: файл JPEG кончается раньше самой картинки");
    case Structure::Damaged:
      throw QuestionPictureError("картинка " + Quoted(written) + " повреждена: это не целый JPEG");
    case Structure::Whole:
      break;
  }
  Picture scaled;
  try {
    // The header gives the size the reduction needs; libjpeg's own scaling then decodes no
    // more than a few times what is drawn.
    const PictureSize natural = DecodeJpeg(bytes, {0, 0}).Natural();
    if (natural.Width == 0 || natural.Height == 0) throw JpegError(JERR_EMPTY_IMAGE);
    scaled =
        DecodeJpegScaled(bytes, Swapped(Covering(Swapped(natural, orientation), box), orientation),
                         {.RefuseDamagedData = true});
  } catch (const JpegError& error) {
    throw QuestionPictureError(JpegRefusal(error.Code(), written));
  }
  const int factor = ReductionFor(Swapped(scaled.Stored(), orientation), box);
  return Upright(Reduced(scaled, factor), orientation);
}

QuestionPictureError PngTooLarge(const std::string& written, PngDimensions size) {
  return QuestionPictureError("картинка " + Quoted(written) + " — PNG размером " +
                              std::to_string(size.Width) + " × " + std::to_string(size.Height) +
                              " точек, а PNG читаются не больше 25 миллионов точек; уменьшите её "
                              "или сохраните в JPEG");
}

Picture DecodeQuestionPng(Bytes bytes, const std::string& written, PictureSize box) {
  try {
    const Picture whole = DecodePng(bytes);
    return Reduced(whole, ReductionFor(whole.Stored(), box));
  } catch (const PngError& error) {
    switch (error.What()) {
      case PngError::Fault::CutShort:
        throw QuestionPictureError("картинка " + Quoted(written) +
                                   " обрезана: файл PNG кончается раньше самой картинки");
      case PngError::Fault::NotWhole:
        throw QuestionPictureError("картинка " + Quoted(written) + " повреждена: это не целый PNG");
      case PngError::Fault::TooLarge:
        throw PngTooLarge(written, error.Size());
      case PngError::Fault::Undecodable:
        break;
    }
    throw QuestionPictureError("картинка " + Quoted(written) + " повреждена: PNG не читается");
  }
}

std::string ReadFailureReason(const std::error_code& error) {
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
    return "нет прав на чтение";
  }
  if (error == std::errc::text_file_busy || error == std::errc::device_or_resource_busy) {
    return "файл занят другой программой";
  }
  return "ошибка чтения";
}

bool IsMissing(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// The name as Windows matches it: without case (Latin, Latin-1 and Cyrillic letters), and
// without the dots and spaces it drops from a name's end.
std::u32string Loosely(std::string_view name) {
  std::u32string letters = DecodeUtf8(name);
  while (!letters.empty() && (letters.back() == U'.' || letters.back() == U' ')) letters.pop_back();
  for (char32_t& c : letters) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F)) {
      c += 0x20;
    } else if (c >= 0x400 && c <= 0x40F) {
      c += 0x50;
    }
  }
  return letters;
}

struct NameInFolder {
  bool Exact = false;
  std::string Near;  // a name that differs only as Windows does not tell apart
};

// Whether the folder holds `name` exactly, and else one Windows would take for it. Only names
// are compared; the picture itself is opened below the questions' folder as ever.
NameInFolder LookUp(const fs::path& folder, const fs::path& name) {
  NameInFolder found;
  const std::u8string wanted = name.u8string();
  const std::u32string loose = Loosely(std::string(wanted.begin(), wanted.end()));
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::u8string there = it->path().filename().u8string();
    if (there == wanted) {
      found.Exact = true;
      return found;
    }
    const std::string text(there.begin(), there.end());
    if (found.Near.empty() && Loosely(text) == loose) found.Near = text;
  }
  return found;
}

}  // namespace

Picture DecodeQuestionPicture(Bytes bytes, const std::string& written, PictureSize box) {
  std::string other;
  switch (Sniff(bytes, other)) {
    case Format::Jpeg:
      return DecodeQuestionJpeg(bytes, written, box);
    case Format::Png:
      return DecodeQuestionPng(bytes, written, box);
    case Format::Other:
      break;
  }
  throw QuestionPictureError(
      "картинка " + Quoted(written) + " должна быть PNG или JPEG" +
      (other.empty() ? ", а этот файл ни то, ни другое" : ", а это " + other));
}

Picture LoadQuestionPicture(const Folder& folder, const std::string& written, PictureSize box) {
  const fs::path relative(std::u8string(written.begin(), written.end()));
  const std::string outside = "картинка " + Quoted(written) +
                              " лежит вне папки файла с вопросами; положите её в эту папку "
                              "или в папку внутри неё";
  if (relative.has_root_name() || relative.has_root_directory()) {
    throw QuestionPictureError(outside);
  }
  const fs::path lexical = relative.lexically_normal();
  if (lexical.empty() || *lexical.begin() == "..") throw QuestionPictureError(outside);
  const std::string unreadable = "картинку " + Quoted(written) + " не удалось прочитать";
  // A name must be the file's own as written, or a test made on Windows would fail on Linux.
  const NameInFolder name = LookUp(folder.PathOf(lexical.parent_path()), lexical.filename());
  const auto missing = [&] {
    return QuestionPictureError("нет файла картинки " + Quoted(written) +
                                (name.Near.empty() ? "" : "; в папке есть " + Quoted(name.Near)));
  };
  std::optional<OpenedFile> opened;
  try {
    opened.emplace(folder.OpenBelow(lexical));
  } catch (const FileError& error) {
    if (error.Code() == LeadsOutside()) throw QuestionPictureError(outside);
    if (IsMissing(error.Code())) throw missing();
    throw QuestionPictureError(unreadable + ": " + ReadFailureReason(error.Code()));
  }
  if (!name.Exact && !name.Near.empty()) throw missing();
  OpenedFile& file = *opened;
  if (file.Kind() != EntryKind::File) {
    throw QuestionPictureError("картинка " + Quoted(written) + " — не файл, а " +
                               (file.Kind() == EntryKind::Folder ? "папка" : "что-то другое"));
  }
  if (file.Size() > QuestionPictureByteLimit) {
    throw QuestionPictureError("файл картинки " + Quoted(written) +
                               " больше 64 МБ; уменьшите её или сохраните с большим сжатием");
  }
  try {
    // A PNG says its size first; one too large is refused before the rest is read.
    std::vector<unsigned char> bytes = file.Read(24);
    const std::optional<PngDimensions> stated = PngStatedSize(bytes);
    if (stated && stated->Pixels() > PngPixelLimit) throw PngTooLarge(written, *stated);
    const std::vector<unsigned char> rest = file.Read(std::size_t(file.Size()) - bytes.size());
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    if (bytes.size() != file.Size()) throw QuestionPictureError(unreadable);
    return DecodeQuestionPicture(bytes, written, box);
  } catch (const FileError& error) {
    throw QuestionPictureError(unreadable + ": " + ReadFailureReason(error.Code()));
  }
}

Picture LoadQuestionPicture(const fs::path& folder, const std::string& written, PictureSize box) {
  std::optional<Folder> opened;
  try {
    opened.emplace(Folder::Open(folder.empty() ? fs::path(".") : folder));
  } catch (const FileError&) {
    throw QuestionPictureError("нет файла картинки " + Quoted(written));
  }
  return LoadQuestionPicture(*opened, written, box);
}
