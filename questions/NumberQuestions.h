#pragma once

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "questions/Options.h"

// Number series, number analogies, the odd number out and the word problem.

enum class SeriesKind {
  Arithmetic,              // A, then + B
  Geometric,               // A, then * B
  GrowingStep,             // A, then + B, + (B + C), + (B + 2C)...
  MultiplyAdd,             // A, then * B + C
  AlternatingAdd,          // A, then + B and + C in turn
  InterleavedAddMultiply,  // A, C, then each term is the one two back + B (even places) or * D
  SumOfThree,              // A, B, C, then each term is the sum of the three before
  SumOfTwoLess,            // A, B, then each term is the sum of the two before less C
  // Two series in turn, each moving on by a step that grows by its own unit: A, then + B, + 2B,
  // + 3B... at the even places; C, then + D, + 2D, + 3D... at the odd places.
  InterleavedGrowing,
  // A, then + B and * C in turn, the addend growing by D every time it comes round: A, A + B,
  // (A + B) * C, (A + B) * C + B + D...
  AddThenMultiply,
};

struct SeriesRule {
  SeriesKind Kind = SeriesKind::Arithmetic;
  long long A = 0, B = 0, C = 0, D = 0;
};

// The term that follows `before` under the rule (the first term when `before` is empty).
long long NextTerm(const SeriesRule& rule, std::span<const long long> before);

struct Series {
  SeriesRule Rule;
  std::vector<long long> Shown;
  std::array<long long, OptionCount> Options{};
};

struct NumberProperty {
  enum Kind { Even, Prime, Square, MultipleOf } Is = Even;
  long long K = 0;
};
bool HasProperty(const NumberProperty& property, long long value);

struct OddNumber {
  NumberProperty Shared;
  std::array<long long, OptionCount> Options{};
};

struct NumberTransform {
  enum Kind {
    Linear,        // x * K + M
    ProductNext,   // x * (x + K)
    ByParity,      // an even x divided by K; an odd x times M, plus 1
    PlusReversed,  // x plus x with its digits read backwards
  } Is = Linear;
  long long K = 0, M = 0;
};
long long Apply(const NumberTransform& transform, long long value);

struct NumberAnalogy {
  NumberTransform Rule;
  std::vector<std::pair<long long, long long>> Examples;
  long long Query = 0;
  std::array<long long, OptionCount> Options{};
};

// A story with one unknown whole number; the numbers of the story are P in the order the story
// tells them.
struct Puzzle {
  enum Kind {
    // Two walk towards each other over P0 km at P1 and P2 km/h, the second setting out an hour
    // after the first; how many hours after the first set out do they meet?
    LateMeeting,
  } Is = LateMeeting;
  std::array<long long, 3> P{};
  std::array<long long, OptionCount> Options{};
};
std::string PuzzleText(const Puzzle& puzzle);
// Whether x makes the story come true, told step by step as the story goes.
bool Fits(const Puzzle& puzzle, long long x);
// The answer worked out in closed form.
long long Solve(const Puzzle& puzzle);
