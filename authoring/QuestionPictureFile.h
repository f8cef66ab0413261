#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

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

// The file `written` names relative to `folder`, with every link resolved. Refused when it is
// absolute, leads out of the folder (by ".." or through a link), is missing or is not a file.
std::filesystem::path QuestionPicturePathIn(const std::filesystem::path& folder,
                                            const std::string& written);

// Decodes the picture upright (as its camera's orientation tag says) and reduced to no less than
// it covers when fitted into `box`; a picture smaller than that keeps its size. Truncated or
// damaged data, another format or a picture over the limits is refused.
Picture DecodeQuestionPicture(std::span<const unsigned char> bytes, const std::string& written,
                              PictureSize box);

// QuestionPicturePathIn, then reads at most QuestionPictureByteLimit and decodes.
Picture LoadQuestionPicture(const std::filesystem::path& folder, const std::string& written,
                            PictureSize box);
