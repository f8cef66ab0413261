#pragma once

#include <array>
#include <string>
#include <vector>

#include "questions/Options.h"

// Putting people in order of age from facts about pairs of them.

struct Person {
  std::string Name, Genitive;  // Оля, Оли
  bool Male = false;
};
struct AgeFact {
  int Older = 0, Younger = 1;
  bool ToldAsYounger = false;  // "Катя младше Оли" rather than "Оля старше Кати"
};
struct Ordering {
  std::vector<Person> People;
  std::vector<AgeFact> Facts;
  int Rank = 0;  // asked for: 0 the eldest, People.size() - 1 the youngest
  std::array<int, OptionCount> Options{};  // indices into People
};
// The orders from eldest to youngest that agree with every fact.
std::vector<std::vector<int>> AgreeingOrders(const Ordering& ordering);
std::string FactText(const Ordering& ordering, const AgeFact& fact);
