#pragma once

#include "gui/BitBtn.h"
#include "gui/Edit.h"
#include "gui/Form.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Timer.h"

class TForm2 : public TForm {
 public:
  TForm2();

  TImage Image1;
  TBitBtn BitBtn1;
  TBitBtn BitBtn2;
  TBitBtn BitBtn3;
  TBitBtn BitBtn4;
  TEdit Edit1;
  TLabel Label1;
  TTimer Timer1;
  TLabel Label2;
  TLabel Label3;
  TLabel Label4;
  TLabel Label5;
  TLabel Label6;
  TLabel Label7;
  TLabel Label8;
  TLabel Label9;
  TLabel Label10;

  void BitBtn2Click();
  void BitBtn1Click();
  void BitBtn4Click();
  void BitBtn3Click();
  void Timer1Timer();
  void FormClose();
  void FinishTest();

  // The timer runs exactly while the clock does.
  void StartClock();
  // Loads the current question's picture and tells a screen reader which question it is; on
  // failure the box stays empty and the error propagates.
  void LoadQuestionPicture();

 private:
  void ShowCurrentQuestion();
  void DescribeCurrentQuestion();
};

extern TForm2* Form2;
