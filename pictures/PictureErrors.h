#pragma once

#include <stdexcept>
#include <string>

// Errors of platform operations. Handlers let them pass; the application object reports them.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Cannot open file %s": missing, unreadable or not a regular file.
class FileOpenError : public PlatformError {
 public:
  explicit FileOpenError(const std::string& path) : PlatformError("Cannot open file " + path) {}
};

// "Unknown picture file extension (.%s)"
class UnknownExtensionError : public PlatformError {
 public:
  explicit UnknownExtensionError(const std::string& extension)
      : PlatformError("Unknown picture file extension (." + extension + ")") {}
};

// "JPEG error #%d" with libjpeg's message code.
class JpegError : public PlatformError {
 public:
  explicit JpegError(int code);
  int Code() const { return code_; }

 private:
  int code_;
};

// A BMP or icon that our decoders do not take, or whose header does not add up.
class PictureFormatError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};
