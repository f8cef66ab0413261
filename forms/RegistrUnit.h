/*
 * Declares the registration window; its controls are public, and the results window uses that to
 * clear both edits.
 */
#pragma once

#include "gui/Button.h"
#include "gui/Edit.h"
#include "gui/Form.h"
#include "gui/Label.h"

class TForm3 : public TForm {
 public:
  TForm3();

  TLabel Label1;
  TLabel Label2;
  TEdit Edit1;
  TEdit Edit2;
  TButton Button1;

  void Button1Click();
};

extern TForm3* Form3;
