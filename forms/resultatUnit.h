/*
 * Declares the results window, which is opened through ShowResults rather than a bare Show, so
 * that its fields carry the score and names of the test just finished.
 */
#pragma once

#include <string>

#include "gui/Button.h"
#include "gui/Edit.h"
#include "gui/Form.h"
#include "gui/Image.h"
#include "gui/Label.h"

class TForm5 : public TForm {
 public:
  TForm5();

  TButton Button1;
  TEdit Edit1;
  TEdit Edit2;
  TEdit Edit3;
  TLabel Label1;
  TLabel Label2;
  TLabel Label3;
  TLabel Label4;
  TImage Image1;
  TLabel Label5;
  TEdit Edit4;

  void Button1Click();
  void ShowResults(int correctCount, const std::string& surname, const std::string& firstName);
};

extern TForm5* Form5;
