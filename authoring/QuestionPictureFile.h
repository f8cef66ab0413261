#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "files/Files.h"
#include "pictures/Picture.h"

// A picture named in a question file is read by the program's own decoders, whatever its name
// says: JPEG (through pictures/, with its budget) or PNG. Messages are in Russian and quote the
// picture as written; whoever reports them adds the file and the line.
class QuestionPictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A phone's photo is tens of megabytes; nothing a question shows needs more.
inline constexpr std::uintmax_t QuestionPictureByteLimit = 64ULL * 1024 * 1024;

// Decodes the picture upright (as its camera's orientation tag says) and reduced to no less than
// it covers when fitted into `box`; a picture smaller than that keeps its size. Truncated or
// damaged data, another format or a picture over the limits is refused.
Picture DecodeQuestionPicture(std::span<const unsigned char> bytes, const std::string& written,
                              PictureSize box);

// The file `written` names relative to `folder`, opened once and read from that handle: refused
// when it is absolute, leads out of the folder (by ".." or through a link, as the opened file
// shows), is missing, is not a file or is over QuestionPictureByteLimit; then decoded.
Picture LoadQuestionPicture(const Folder& folder, const std::string& written, PictureSize box);
Picture LoadQuestionPicture(const std::filesystem::path& folder, const std::string& written,
                            PictureSize box);
