#pragma once

#include <string>
#include <string_view>

// Decodes UTF-8; a byte that starts nothing, an overlong form or a surrogate is U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
