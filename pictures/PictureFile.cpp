#include "pictures/PictureFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"

namespace {

std::string ExtensionOf(const std::string& path) {
  const auto nameStart = path.find_last_of("/\\");
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) return {};
  return path.substr(dot + 1);
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
  const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
  std::error_code error;
  if (!std::filesystem::is_regular_file(fsPath, error)) throw FileOpenError(path);
  std::ifstream in(fsPath, std::ios::binary);
  if (!in) throw FileOpenError(path);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) throw FileOpenError(path);
  return bytes;
}

}  // namespace

Picture LoadPictureFile(const std::string& path, PictureSize visible) {
  const std::vector<unsigned char> bytes = ReadWholeFile(path);
  return DecodePicture(bytes, ExtensionOf(path), visible);
}

Picture DecodePicture(std::span<const unsigned char> bytes, std::string_view extension,
                      PictureSize visible) {
  const std::string kind = AsciiLower(extension);
  if (kind == "jpg" || kind == "jpeg") return DecodeJpeg(bytes, visible);
  if (kind == "bmp") return DecodeBmp(bytes, visible);
  if (kind == "ico") return DecodeIco(bytes, visible);
  throw UnknownExtensionError(std::string(extension));
}
