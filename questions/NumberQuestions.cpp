/*
 * Computes the terms of number series, tests number properties, applies number transforms, and
 * words, checks and solves the walking puzzle. Each function switches on the kind stored in its
 * rule and keeps no state, so the same input gives the same result.
 */
#include "questions/NumberQuestions.h"

namespace {

bool IsPrime(long long value) {
  if (value < 2) return false;
  for (long long d = 2; d * d <= value; ++d) {
    if (value % d == 0) return false;
  }
  return true;
}

}  // namespace

long long NextTerm(const SeriesRule& rule, std::span<const long long> before) {
  // The count of earlier terms is also the 0-based index of the wanted one, so oddPlace is true
  // for the second, fourth and sixth terms. Every kind opens with A.
  const auto n = static_cast<long long>(before.size());
  if (n == 0) return rule.A;
  const long long last = before.back();
  const bool oddPlace = n % 2 == 1;
  switch (rule.Kind) {
    case SeriesKind::Arithmetic:
      return last + rule.B;
    case SeriesKind::Geometric:
      return last * rule.B;
    case SeriesKind::GrowingStep:
      return last + rule.B + (n - 1) * rule.C;
    case SeriesKind::MultiplyAdd:
      return last * rule.B + rule.C;
    case SeriesKind::AlternatingAdd:
      return last + (oddPlace ? rule.B : rule.C);
    case SeriesKind::InterleavedAddMultiply:
      // The second term has no term two back, so it comes straight from the rule.
      if (n == 1) return rule.C;
      return oddPlace ? before[before.size() - 2] * rule.D : before[before.size() - 2] + rule.B;
    case SeriesKind::SumOfThree:
      if (n == 1) return rule.B;
      if (n == 2) return rule.C;
      return last + before[before.size() - 2] + before[before.size() - 3];
    case SeriesKind::SumOfTwoLess:
      if (n == 1) return rule.B;
      return last + before[before.size() - 2] - rule.C;
    case SeriesKind::AddThenMultiply:
      // (n - 1) / 2 counts the additions already made. With A=2, B=1, C=3, D=1 the series runs 2,
      // 3, 9, 11, 33.
      return oddPlace ? last + rule.B + rule.D * ((n - 1) / 2) : last * rule.C;
    case SeriesKind::InterleavedGrowing: {
      // Unlike the other kinds, this one ignores the earlier values. The steps 1 + 2 + ... + moves
      // sum to moves * (moves + 1) / 2, so the fifth term (n = 4, two moves) is A + 3B.
      const long long moves = n / 2;  // moves the term's own series has made
      return oddPlace ? rule.C + rule.D * moves * (moves + 1) / 2
                      : rule.A + rule.B * moves * (moves + 1) / 2;
    }
  }
  return 0;
}

bool HasProperty(const NumberProperty& property, long long value) {
  switch (property.Is) {
    case NumberProperty::Even:
      return value % 2 == 0;
    case NumberProperty::Prime:
      return IsPrime(value);
    case NumberProperty::Square: {
      long long root = 0;
      while (root * root < value) ++root;
      return root * root == value;
    }
    case NumberProperty::MultipleOf:
      // The zero test must come first, because a remainder by zero is undefined.
      return property.K != 0 && value % property.K == 0;
  }
  return false;
}

long long Apply(const NumberTransform& transform, long long value) {
  switch (transform.Is) {
    case NumberTransform::Linear:
      return value * transform.K + transform.M;
    case NumberTransform::ProductNext:
      return value * (value + transform.K);
    case NumberTransform::ByParity:
      // K must be non-zero when the value is even.
      return value % 2 == 0 ? value / transform.K : value * transform.M + 1;
    case NumberTransform::PlusReversed: {
      long long reversed = 0;
      // 120 reverses to 21, as its trailing zero becomes a leading one, giving 141.
      for (long long rest = value; rest > 0; rest /= 10) reversed = reversed * 10 + rest % 10;
      return value + reversed;
    }
  }
  return 0;
}

std::string PuzzleText(const Puzzle& puzzle) {
  const auto& p = puzzle.P;
  const auto d = [](long long value) { return std::to_string(value); };
  switch (puzzle.Is) {
    case Puzzle::LateMeeting:
      return "Из двух сёл, между которыми " + d(p[0]) +
             " км, навстречу друг другу вышли два пешехода. Первый идёт со скоростью " + d(p[1]) +
             " км/ч, второй — " + d(p[2]) +
             " км/ч, но вышел на час позже первого. Через сколько часов после выхода первого "
             "они встретятся?";
  }
  return {};
}

bool Fits(const Puzzle& puzzle, long long x) {
  const auto& p = puzzle.P;
  switch (puzzle.Is) {
    case Puzzle::LateMeeting: {
      // The second walker has been on the road an hour less, and x >= 1 rules out a meeting before
      // that start. With P = {23, 5, 4} and x = 3 the walks are 15 + 8 = 23.
      const long long first = p[1] * x, second = p[2] * (x - 1);
      return x >= 1 && first + second == p[0];
    }
  }
  return false;
}

long long Solve(const Puzzle& puzzle) {
  const auto& p = puzzle.P;
  switch (puzzle.Is) {
    case Puzzle::LateMeeting:
      // Solves p1 * x + p2 * (x - 1) = p0 for x: (23 + 4) / (5 + 4) = 3. The division drops any
      // remainder, so the result fits the story only when it divides evenly.
      return (p[0] + p[2]) / (p[1] + p[2]);
  }
  return 0;
}
