#pragma once

#include <array>
#include <cstddef>
#include <set>

inline constexpr int OptionCount = 4;

// The option (0-based) that alone differs while the other three agree; -1 when there is none.
template <typename Value>
int SingledOut(const std::array<Value, OptionCount>& values) {
  for (std::size_t odd = 0; odd < values.size(); ++odd) {
    std::set<Value> others;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i != odd) others.insert(values[i]);
    }
    if (others.size() == 1 && *others.begin() != values[odd]) return static_cast<int>(odd);
  }
  return -1;
}
