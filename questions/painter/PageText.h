#pragma once

#include <string>
#include <string_view>

#include "questions/canvas/Canvas.h"

// The text with a non-breaking space after every word of one or two letters (prepositions,
// conjunctions, one-letter words) and after every number, and before every dash, so that none of
// them is left at the end or start of a line.
std::string WithNonBreakingSpaces(std::string_view text);

// The text broken into lines no wider than `width` where it may break: after spaces, after a
// hyphen or a slash, around a dash, after an ellipsis, "?" or "!". A word wider than `width` gets
// a line of its own, wider than `width`. The spaces a line was broken at are dropped.
TextLines BreakLines(const PageFont& font, int width, std::string_view text);

// The widest of the lines.
int WidestLine(const PageFont& font, const TextLines& lines);
