/*
 * Lets the user enter a surname and first name, copies them to the shared CurrentRegistrant and
 * unlocks the test on the main window. The copy is made on the confirm button's click alone, so
 * text typed but not confirmed does not reach the results.
 */
#include "forms/RegistrUnit.h"

#include "forms/MainUnit.h"
#include "pictures/BuiltinPictures.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : Label1(*this), Label2(*this), Edit1(*this), Edit2(*this), Button1(*this) {
  SetBounds(179, 106, 316, 206);
  SetCaption("Зарегистрируйся :)");
  SetFont({.Name = "MS Sans Serif", .Height = 11});
  SetIcon(WindowIcon());

  const TFont captionFont{.Name = "MS Sans Serif", .Height = 16, .Bold = true};
  Label1.SetFont(captionFont);
  Label1.SetPosition(24, 40);
  Label1.SetCaption("Фамилия");
  Label2.SetFont(captionFont);
  Label2.SetPosition(64, 80);
  Label2.SetCaption("Имя");

  Edit1.SetBounds(120, 40, 169, 21);
  Edit1.SetTabOrder(0);
  Edit2.SetBounds(120, 80, 169, 21);
  Edit2.SetTabOrder(1);

  Button1.SetBounds(192, 136, 97, 25);
  Button1.SetCaption("Готово!");
  Button1.SetCursor(TCursor::HandPoint);
  Button1.SetTabOrder(2);
  Button1.OnClick = [this] { Button1Click(); };
}

// Empty fields are accepted. The edits keep their text on closing; TForm5::Button1Click empties
// them once the results are confirmed.
void TForm3::Button1Click() {
  CurrentRegistrant.Surname = Edit1.Text();
  CurrentRegistrant.FirstName = Edit2.Text();
  Form1->Test.SetEnabled(true);
  Close();
}
