#pragma once

#include <span>
#include <string>
#include <vector>

#include "questions/Question.h"

// Ways to pick an option without solving the question. Each names the options it would pick;
// a way that picks all four, or none, tells nothing. A way whose picks hold the right option
// among others gives the answer away when TiesCount is set; otherwise it leaves a guess among
// them, and only picking the right option alone gives it away.
struct Shortcut {
  std::string Name;
  std::vector<int> Picks;  // option numbers
  bool TiesCount = true;
};
// For figure options and codes: the options built from each property's most common value, the
// options agreeing most and least with the others, the options alone in some property; for
// matrices and series also the one option that repeats a shown cell, or the one that does not,
// and the one option whose every property some cell shows, or the one with a property none does;
// for line figures the options with the fewest and the most lines.
// For words: the longest and the shortest by letters and by syllables, the one alone in animacy,
// gender or grammatical number, the only proper name, the only male or female name. For
// statements: the same lengths, the ones sharing the most and the fewest words with the other
// options and with the statements above them, the only negative, affirmative, universal or
// particular one. For numbers: the only even or odd one, the only multiple of a number shown.
std::vector<Shortcut> SurfaceShortcuts(const Question& question);
// The shortcuts that would lead to the right option; empty when none does. For odd-one-out items:
// the listed properties other than the rule that single out some option. A word of a verbal
// item that the everyday list does not hold is named too: its traits cannot be judged.
std::vector<std::string> ShortcutsToTheAnswer(const Question& question);

// How one way of answering without solving fares over a set: the items where it picks some
// options but not all, and what it scores there, a pick of k options that holds the right one
// counting 1/k (a guess among them).
struct StrategyScore {
  std::string Name;
  int Applies = 0;
  double Scored = 0;
  std::vector<int> Items;  // the numbers of the items where its picks hold the right option
};
// Every way of SurfaceShortcuts, and for the items answered with a number always taking the
// smallest, the second, the third or the largest number offered, by name in a fixed order.
std::vector<StrategyScore> StrategyScores(std::span<const Question> questions);

// Shortcuts over the whole set: no way of answering without solving may score more than a third
// of the items it applies to.
std::vector<std::string> SetShortcuts(std::span<const Question> questions);

// Pairs of items that show the same piece or the same figure, so that one gives away the other.
std::vector<std::string> SharedFigures(std::span<const Question> questions);
