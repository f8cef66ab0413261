/*
 * Matches signatures and reads big-endian numbers. StartsWith is false where the data ends too
 * soon; Big16 and Big32 check nothing, so their callers must ensure two or four bytes.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

// Reading the fixed fields of a picture file's headers.

inline bool StartsWith(std::span<const unsigned char> bytes, std::size_t at,
                       std::string_view signature) {
  return bytes.size() >= at + signature.size() &&
         std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

inline unsigned Big16(const unsigned char* at) {
  return unsigned(at[0]) << 8 | at[1];
}

inline std::uint32_t Big32(const unsigned char* at) {
  return std::uint32_t(Big16(at)) << 16 | Big16(at + 2);
}
