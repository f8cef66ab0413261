#pragma once

#include <string>
#include <vector>

class TControl;

// What a screen reader is to find for each control of the four windows, on any platform: the
// kind, which each platform gives as a role of its own, and the name users read.
enum class AccessibleKind { Button, Edit, Text, Picture };

struct ExpectedAccessible {
  const TControl* control;
  AccessibleKind kind;
  std::string name;
  bool readOnly = false;
};

// Every control of the four windows, as the forms now are.
std::vector<ExpectedAccessible> ExpectedAccessibleTree();
