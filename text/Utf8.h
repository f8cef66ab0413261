#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Decodes UTF-8; a byte that starts nothing, an overlong form or a surrogate is U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& to, char32_t c);

// True when every byte belongs to a well-formed sequence of a scalar value.
bool IsValidUtf8(std::string_view text);

// Characters (code points) in the text, each byte that starts nothing counted as one.
std::size_t CountCharacters(std::string_view text);

// The text split into its characters, each as the bytes it is written with.
std::vector<std::string_view> SplitCharacters(std::string_view text);
