#pragma once

#include <cstdint>
#include <string>

// Plain decimal: no sign, no leading zeros, no separators. Used wherever a count becomes text.
std::string DecimalText(std::uint32_t value);
