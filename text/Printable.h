#pragma once

#include <string>
#include <string_view>

#include "text/Utf8.h"

// A control character (C0 but tab, DEL, C1) or one that marks, overrides or isolates the
// direction of writing: invisible, and able to make a terminal, an editor or the page show
// something else.
bool IsHiddenControl(char32_t c);

// The first `length` characters of text, with "…" when there is more, for quoting in a message.
std::string Excerpt(std::string_view text, std::size_t length = 40);

// The text with every hidden control and undecodable byte shown as U+FFFD, for a file name in a
// message or the answer sheet.
std::string Printable(std::string_view text);
