#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16 and back; an ill-formed byte or a lone surrogate becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

#ifdef _WIN32
// The same for the wide strings of the Windows API, whose wchar_t is a UTF-16 unit.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif
