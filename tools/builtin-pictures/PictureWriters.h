#pragma once

#include <QImage>
#include <string>

// Writers for the stored formats the program reads back: 24-bit bottom-up BMP, a one-image
// 24-bit icon with an all-opaque mask, and a baseline JFIF 1.02 JPEG carrying an Exif block.
void WriteBmp(const QImage& image, const std::string& path);
void WriteIco(const QImage& image, const std::string& path);
void WriteJpeg(const QImage& image, const std::string& path);
