/*
 * Formats a count in a ten-character stack buffer, enough for 4294967295, so to_chars cannot run
 * out of room.
 */
#include "engine/DecimalText.h"

#include <charconv>

std::string DecimalText(std::uint32_t value) {
  char digits[10];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;
  return std::string(digits, end);
}
