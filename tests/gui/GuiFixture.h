/*
 * Gives GUI tests their own application object, keeps the errors it reports for checking, and
 * offers a checked way to show a form.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/Application.h"
#include "gui/Form.h"
#include "gui/testing/TestInput.h"

struct Report {
  std::string caption;
  std::string text;
};

// A fresh application object per test, with the error report captured.
class GuiTest : public testing::Test {
 protected:
  GuiTest() {
    app_.SetErrorReporter([this](const std::string& caption, const std::string& text) {
      reports_.push_back({caption, text});
    });
  }

  static void ShowAndActivate(TForm& form) { ASSERT_TRUE(TestInput::ShowAndActivate(form)); }

  // Declared ahead of app_, whose initialiser uses argc_ and argv_.
  int argc_ = 1;
  char name_[10] = "gui_tests";
  char* argv_[2] = {name_, nullptr};
  TApplication app_{argc_, argv_};
  std::vector<Report> reports_;
};
