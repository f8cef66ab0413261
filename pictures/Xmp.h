#pragma once

#include <string>
#include <string_view>

// A picture's words in XMP, the metadata packet a JPEG carries in an APP1 segment after this
// signature, NUL included.
inline constexpr std::string_view XmpSignature{"http://ns.adobe.com/xap/1.0/\0", 29};

// The packet that gives `description` (UTF-8) as the picture's dc:description.
std::string XmpPacket(std::string_view description);

// The dc:description a packet gives, in its default language (else its first), as UTF-8;
// empty when it gives none or the text is not valid UTF-8.
std::string XmpDescription(std::string_view packet);
