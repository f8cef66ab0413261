#pragma once

#include <string>
#include <string_view>

// Windows-1251, the ANSI code page of a Russian Windows: what its older Notepad saves.

// The text as UTF-8; the one byte the code page leaves unassigned (0x98) is U+FFFD.
std::string Utf8FromWindows1251(std::string_view bytes);

// Whether bytes that are not UTF-8 read as Russian text in Windows-1251: Cyrillic letters,
// and the code page's punctuation, where UTF-8 has its sequences, at least as many letters as
// punctuation.
bool ReadsAsWindows1251(std::string_view bytes);
