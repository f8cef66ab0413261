#pragma once

#include <cstddef>

// Every malloc-family call of the process, libjpeg's and Qt's included, passes through the
// counting allocator of this benchmark, which keeps the bytes in use and their high-water mark.
namespace CountingAllocator {
std::size_t InUse();
std::size_t Peak();
void ResetPeak();  // the high-water mark starts again from what is in use now
}  // namespace CountingAllocator
