#include "authoring/QuestionPictureFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

// jpeglib.h needs size_t and FILE declared first; only the message codes are used here.
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "authoring/Utf8Text.h"
#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::span<const unsigned char>;

// A file's name is quoted whole unless it is far longer than any real one.
std::string Quoted(const std::string& written) {
  return "«" + Excerpt(written, 200) + "»";
}

bool StartsWith(Bytes bytes, std::size_t at, std::string_view signature) {
  return bytes.size() >= at + signature.size() &&
         std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

enum class Format { Jpeg, Png, Other };

// What the first bytes say, and for a format that is not read, its name for the message.
Format Sniff(Bytes bytes, std::string& other) {
  if (StartsWith(bytes, 0, "\xFF\xD8\xFF")) return Format::Jpeg;
  if (StartsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) return Format::Png;
  if (StartsWith(bytes, 0, "GIF8")) other = "GIF";
  if (StartsWith(bytes, 0, "BM")) other = "BMP";
  if (StartsWith(bytes, 0, "II*\0") || StartsWith(bytes, 0, "MM\0*")) other = "TIFF";
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WEBP")) other = "WebP";
  if (StartsWith(bytes, 4, "ftypheic") || StartsWith(bytes, 4, "ftypheix") ||
      StartsWith(bytes, 4, "ftypmif1")) {
    other = "HEIC";
  }
  if (StartsWith(bytes, 4, "ftypavif")) other = "AVIF";
  if (StartsWith(bytes, 0, "%PDF")) other = "PDF";
  return Format::Other;
}

unsigned Big16(const unsigned char* at) {
  return unsigned(at[0]) << 8 | at[1];
}

std::uint32_t Big32(const unsigned char* at) {
  return std::uint32_t(Big16(at)) << 16 | Big16(at + 2);
}

// The camera's orientation tag (1..8) of an Exif block, 1 when there is none.
int ExifOrientation(Bytes exif) {
  if (exif.size() < 8) return 1;
  const bool little = StartsWith(exif, 0, "II");
  if (!little && !StartsWith(exif, 0, "MM")) return 1;
  const auto u16 = [&](std::size_t at) -> unsigned {
    return little ? unsigned(exif[at]) | unsigned(exif[at + 1]) << 8 : Big16(&exif[at]);
  };
  const auto u32 = [&](std::size_t at) -> std::uint32_t {
    return little ? u16(at) | std::uint32_t(u16(at + 2)) << 16
                  : std::uint32_t(u16(at)) << 16 | u16(at + 2);
  };
  const std::size_t directory = u32(4);
  if (directory > exif.size() - 2) return 1;
  const unsigned count = u16(directory);
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = directory + 2 + 12 * std::size_t(i);
    if (entry + 12 > exif.size()) break;
    if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
      const unsigned value = u16(entry + 8);
      return value >= 1 && value <= 8 ? int(value) : 1;
    }
  }
  return 1;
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

// Chunks walked to IEND, so that a file cut short is called that and not damaged.
Structure PngStructure(Bytes bytes) {
  std::size_t at = 8;
  while (true) {
    if (at + 8 > bytes.size()) return Structure::Truncated;
    const std::uint64_t length = Big32(&bytes[at]);
    if (length > 0x7FFFFFFF) return Structure::Damaged;
    const bool end = StartsWith(bytes, at + 4, "IEND");
    if (at + 12 + length > bytes.size()) return Structure::Truncated;
    if (end) return Structure::Whole;
    at += 12 + std::size_t(length);
  }
}

PictureSize Swapped(PictureSize size, int orientation) {
  return orientation >= 5 ? PictureSize{size.Height, size.Width} : size;
}

// What a picture of this size (as shown upright) covers when fitted into box.
PictureSize Covering(PictureSize upright, PictureSize box) {
  const double scale =
      std::min({1.0, double(box.Width) / upright.Width, double(box.Height) / upright.Height});
  return {std::max(1, int(std::ceil(upright.Width * scale))),
          std::max(1, int(std::ceil(upright.Height * scale)))};
}

// The whole-number factor that reduces the picture to no less than it covers fitted into box.
int ReductionFor(PictureSize upright, PictureSize box) {
  const PictureSize covering = Covering(upright, box);
  return std::max(1, std::min(upright.Width / covering.Width, upright.Height / covering.Height));
}

// Each block of factor x factor pixels averaged into one.
Picture Reduced(const Picture& source, int factor) {
  if (factor <= 1) return source;
  const PictureSize size{source.Stored().Width / factor, source.Stored().Height / factor};
  Picture target(size, size);
  std::vector<std::uint32_t> sums(std::size_t(size.Width) * 3);
  const std::uint32_t area = std::uint32_t(factor) * std::uint32_t(factor);
  for (int y = 0; y < size.Height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = 0; k < factor; ++k) {
      const std::uint8_t* row = source.Row(y * factor + k);
      for (int x = 0; x < size.Width; ++x) {
        const std::uint8_t* pixel = row + std::size_t(x) * factor * 3;
        std::uint32_t* sum = &sums[std::size_t(x) * 3];
        for (int i = 0; i < factor; ++i, pixel += 3) {
          sum[0] += pixel[0], sum[1] += pixel[1], sum[2] += pixel[2];
        }
      }
    }
    std::uint8_t* out = target.Row(y);
    for (std::size_t i = 0; i < sums.size(); ++i)
      out[i] = std::uint8_t((sums[i] + area / 2) / area);
  }
  return target;
}

// The picture as its orientation tag says it is seen (1 upright, 2 to 8 mirrored and turned).
Picture Upright(const Picture& source, int orientation) {
  if (orientation <= 1 || orientation > 8) return source;
  const int w = source.Stored().Width;
  const int h = source.Stored().Height;
  const PictureSize size = Swapped(source.Stored(), orientation);
  Picture target(size, size);
  for (int y = 0; y < size.Height; ++y) {
    std::uint8_t* out = target.Row(y);
    for (int x = 0; x < size.Width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x, sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y, sy = x;
          break;
        case 6:
          sx = y, sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y, sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y, sy = x;
          break;
      }
      std::memcpy(out + std::size_t(x) * 3, source.Row(sy) + std::size_t(sx) * 3, 3);
    }
  }
  return target;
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

QuestionPictureError PngTooLarge(const std::string& written, std::uint32_t width,
                                 std::uint32_t height) {
  return QuestionPictureError("картинка " + Quoted(written) + " — PNG размером " +
                              std::to_string(width) + " × " + std::to_string(height) +
                              " точек, а PNG читаются не больше 25 миллионов точек; уменьшите её "
                              "или сохраните в JPEG");
}

Picture DecodeQuestionPng(Bytes bytes, const std::string& written, PictureSize box) {
  switch (PngStructure(bytes)) {
    case Structure::Truncated:
      throw QuestionPictureError("картинка " + Quoted(written) +
                                 " обрезана: файл PNG кончается раньше самой картинки");
    case Structure::Damaged:
      throw QuestionPictureError("картинка " + Quoted(written) + " повреждена: это не целый PNG");
    case Structure::Whole:
      break;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const auto damaged = [&] {
    png_image_free(&image);
    return QuestionPictureError("картинка " + Quoted(written) + " повреждена: PNG не читается");
  };
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) throw damaged();
  const long long pixels = (long long)image.width * image.height;
  if (pixels > PngPixelLimit || image.width > INT_MAX / 3 || image.height > INT_MAX) {
    png_image_free(&image);
    throw PngTooLarge(written, image.width, image.height);
  }
  if (pixels == 0) throw damaged();
  image.format = PNG_FORMAT_RGB;
  const PictureSize size{int(image.width), int(image.height)};
  Picture whole(size, size);
  // Transparent parts show the page's white.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, whole.Row(0), png_int_32(size.Width * 3), nullptr)) {
    throw damaged();
  }
  return Reduced(whole, ReductionFor(size, box));
}

std::string Reason(const std::error_code& error) {
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
    return "нет прав на чтение";
  }
  return "ошибка чтения";
}

}  // namespace

fs::path QuestionPicturePathIn(const fs::path& folder, const std::string& written) {
  const fs::path relative(std::u8string(written.begin(), written.end()));
  const std::string outside = "картинка " + Quoted(written) +
                              " лежит вне папки файла с вопросами; положите её в эту папку "
                              "или в папку внутри неё";
  if (relative.has_root_name() || relative.has_root_directory())
    throw QuestionPictureError(outside);
  std::error_code error;
  const fs::path base = fs::canonical(folder.empty() ? fs::path(".") : folder, error);
  if (error) throw QuestionPictureError("нет файла картинки " + Quoted(written));
  const auto inside = [&](const fs::path& path) {
    const fs::path rest = path.lexically_relative(base);
    return !rest.empty() && *rest.begin() != "..";
  };
  const fs::path named = base / relative;
  const fs::path real = fs::canonical(named, error);
  if (error) {
    const fs::path lexical = named.lexically_normal();
    throw QuestionPictureError(inside(lexical) ? "нет файла картинки " + Quoted(written) : outside);
  }
  if (!inside(real)) throw QuestionPictureError(outside);
  if (!fs::is_regular_file(real, error)) {
    throw QuestionPictureError("картинка " + Quoted(written) + " — не файл, а " +
                               (fs::is_directory(real, error) ? "папка" : "что-то другое"));
  }
  return real;
}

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

Picture LoadQuestionPicture(const fs::path& folder, const std::string& written, PictureSize box) {
  const fs::path path = QuestionPicturePathIn(folder, written);
  const std::string unreadable = "картинку " + Quoted(written) + " не удалось прочитать";
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) throw QuestionPictureError(unreadable + ": " + Reason(error));
  if (size > QuestionPictureByteLimit) {
    throw QuestionPictureError("файл картинки " + Quoted(written) +
                               " больше 64 МБ; уменьшите её или сохраните с большим сжатием");
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw QuestionPictureError(unreadable + ": " +
                               Reason(std::error_code(errno, std::generic_category())));
  }
  // A PNG says its size first; one too large is refused before the rest is read.
  unsigned char start[24] = {};
  const std::size_t header = std::min<std::size_t>(static_cast<std::size_t>(size), sizeof start);
  in.read(reinterpret_cast<char*>(start), static_cast<std::streamsize>(header));
  const Bytes first(start, header);
  if (StartsWith(first, 0, "\x89PNG\r\n\x1A\n") && StartsWith(first, 12, "IHDR") &&
      (long long)Big32(&start[16]) * Big32(&start[20]) > PngPixelLimit) {
    throw PngTooLarge(written, Big32(&start[16]), Big32(&start[20]));
  }
  std::vector<unsigned char> bytes(start, start + header);
  bytes.resize(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data() + header),
          static_cast<std::streamsize>(bytes.size() - header));
  if (!in && !bytes.empty()) throw QuestionPictureError(unreadable);
  return DecodeQuestionPicture(bytes, written, box);
}
