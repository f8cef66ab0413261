#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuestionPictures.h"
#include "gui/Application.h"

class TControl;
class TEdit;
class TForm;

struct Report {
  std::string caption;
  std::string text;
};

// The program as start-up leaves it, in a working folder holding 40 question pictures, with the
// error report captured instead of shown. The main window is on screen.
class FormsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Click(TControl& control);
  void Type(TEdit& edit, const std::string& text);
  void CloseFromTitleBar(TForm& form);
  void Ticks(int count);

  void Register(const std::string& surname, const std::string& firstName);
  void StartTest();
  // The question whose picture the test window shows, 0 when it shows none.
  int ShownQuestion() const;
  bool IsActive(const TForm& form) const;

  QuestionPictures pictures;
  std::vector<Report> reports;
  std::unique_ptr<TApplication> application;

 private:
  std::filesystem::path startFolder_;
};
