// A picture's words, carried in its JPEG as XMP: written by the JPEG writer, read back by the
// program's loader, and read from packets other tools write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/PictureFile.h"
#include "pictures/Xmp.h"
#include "pictures/writer/JpegWriter.h"

namespace {

// Rows are packed: 8 pixels of 3 bytes make a stride of 24.
std::vector<unsigned char> GreyJpeg(const JpegOptions& options) {
  const std::vector<unsigned char> rgb(8 * 8 * 3, 128);
  return EncodeJpeg(rgb.data(), 8, 8, 8 * 3, options);
}

TEST(PictureWords, WrittenIntoTheJpegAreReadBackByTheLoader) {
  // Cyrillic, and the characters XML escapes.
  const std::string words = "Сколько будет 2 < 3 & 4 > 1? Варианты ответа: 1 — «да»; 2 — 'нет'.";
  // The Exif signature, then a big-endian TIFF header pointing at offset 8, where a directory with
  // no entries stands. It gives the loader another block to pass before the words.
  const unsigned char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0};
  struct Case {
    const char* what;
    JpegOptions options;
    std::string read;
  };
  const Case cases[] = {
      {"baseline", {.Description = words}, words},
      {"after an Exif block", {.Exif = exif, .Description = words}, words},
      {"progressive", {.Scans = JpegScans::Progressive, .Description = words}, words},
      {"none written", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> jpeg = GreyJpeg(c.options);
    EXPECT_EQ(DecodePicture(jpeg, "jpg", {8, 8}).Text(), c.read);
    // The words must not depend on the box: one of no size still yields them.
    EXPECT_EQ(DecodePicture(jpeg, "jpg", {0, 0}).Text(), c.read) << "nothing of it shown";
  }
}

TEST(PictureWords, TooLongForOneSegmentAreRefused) {
  // A JPEG segment states its length in 16 bits, so it holds at most 65535 bytes, and 70000
  // letters cannot fit.
  const std::string words(70000, 'a');
  EXPECT_THROW(GreyJpeg({.Description = words}), std::length_error);
}

// Puts the items inside the signature and wrapper elements, so that each case spells out only what
// differs.
std::string Packet(const std::string& items) {
  return std::string(XmpSignature) +
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description rdf:about=\"\">" + items +
         "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

TEST(PictureWords, ReadFromPacketsAsOtherToolsWriteThem) {
  struct Case {
    const char* what;
    std::string packet;
    std::string read;
  };
  // References are decoded once, so "&amp;amp;" gives "&amp;" and not "&". What names no character
  // stays as written: an unknown entity, the lone surrogate D800, a bare ampersand. The bytes C0
  // AF are an overlong form of "/", which UTF-8 forbids, and the whole description is then
  // dropped. A description never closed, or none at all, also reads as empty and not as an error.
  const std::vector<Case> cases{
      {"the default language of several",
       Packet("<dc:description><rdf:Alt><rdf:li xml:lang=\"en\">Question</rdf:li>"
              "<rdf:li xml:lang=\"x-default\">Вопрос</rdf:li></rdf:Alt></dc:description>"),
       "Вопрос"},
      {"the first, without a default",
       Packet("<dc:description><rdf:Alt><rdf:li xml:lang='ru'>Первый</rdf:li>"
              "<rdf:li xml:lang='en'>First</rdf:li></rdf:Alt></dc:description>"),
       "Первый"},
      {"references and entities",
       Packet("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">"
              "a&#32;&#x416;&quot;&apos;&amp;amp; &unknown; &#xD800; &</rdf:li></rdf:Alt>"
              "</dc:description>"),
       "a Ж\"'&amp; &unknown; &#xD800; &"},
      {"a title but no description",
       Packet("<dc:title><rdf:Alt><rdf:li>Title</rdf:li></rdf:Alt></dc:title>"), ""},
      {"a description never closed", Packet("<dc:description><rdf:Alt><rdf:li>Open"), ""},
      {"text that is not UTF-8",
       Packet("<dc:description><rdf:Alt><rdf:li>\xC0\xAF</rdf:li></rdf:Alt></dc:description>"), ""},
      {"no packet at all", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(XmpDescription(c.packet), c.read);
  }
}

}  // namespace
