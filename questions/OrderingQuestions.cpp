/*
 * Finds the age orders that satisfy all the facts by trying every permutation of the people, and
 * words a single fact in Russian. The work grows with the factorial of the number of people.
 */
#include "questions/OrderingQuestions.h"

#include <algorithm>
#include <numeric>

std::vector<std::vector<int>> AgreeingOrders(const Ordering& ordering) {
  std::vector<int> order(ordering.People.size());
  // next_permutation visits every order only when it starts from the sorted one.
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::vector<int>> agreeing;
  do {
    const auto place = [&](int person) {
      return std::find(order.begin(), order.end(), person) - order.begin();
    };
    // A smaller place means older. Without facts every order agrees.
    if (std::all_of(ordering.Facts.begin(), ordering.Facts.end(),
                    [&](const AgeFact& fact) { return place(fact.Older) < place(fact.Younger); })) {
      agreeing.push_back(order);
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return agreeing;
}

std::string FactText(const Ordering& ordering, const AgeFact& fact) {
  const Person& older = ordering.People.at(static_cast<std::size_t>(fact.Older));
  const Person& younger = ordering.People.at(static_cast<std::size_t>(fact.Younger));
  return fact.ToldAsYounger ? younger.Name + " младше " + older.Genitive + "."
                            : older.Name + " старше " + younger.Genitive + ".";
}
