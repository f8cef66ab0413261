#pragma once

#include "engine/Registrant.h"
#include "engine/TestClock.h"
#include "engine/TestState.h"
#include "gui/Button.h"
#include "gui/Form.h"
#include "gui/Image.h"
#include "gui/Label.h"

class TApplication;

class TForm1 : public TForm {
 public:
  TForm1();

  TButton registr;
  TButton Test;
  TButton Exit;
  TImage Image1;
  TLabel Label1;

  void registrClick();
  void ExitClick();
  void FormCreate();
  void TestClick();
};

extern TForm1* Form1;

// What more than one window needs, for the whole run of the program.
extern TestState CurrentTest;
extern Registrant CurrentRegistrant;
extern TestClock Clock;

// Creates the four windows in their fixed order, the main window first.
void CreateForms(TApplication& application);

int RunProgram(int argc, char** argv);
