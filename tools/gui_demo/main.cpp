// Shows two forms built only from the platform layer, to look at fonts, frames and pictures:
// a hub in the main window's style and a question window in the test window's style.
#include <cstdint>
#include <string>

#include "gui/Application.h"
#include "gui/BitBtn.h"
#include "gui/Button.h"
#include "gui/Edit.h"
#include "gui/Form.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Timer.h"
#include "pictures/Picture.h"

namespace {

// Fills a checkerboard of period x period squares, so period must not be 0. With period 25, pixel
// (30, 10) lies in square (1, 0), whose odd sum makes it dark: 40 + 30, 80 and 40 + 10 for its
// three bytes. The remainder by 200 keeps the shaded bytes at 239 or below, however large the
// picture is.
Picture Stripes(PictureSize size, int period) {
  Picture picture(size, size);
  for (int y = 0; y < size.Height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < size.Width; ++x) {
      const bool light = ((x / period) + (y / period)) % 2 == 0;
      row[3 * x + 0] = static_cast<std::uint8_t>(light ? 250 : 40 + x % 200);
      row[3 * x + 1] = static_cast<std::uint8_t>(light ? 250 : 80);
      row[3 * x + 2] = static_cast<std::uint8_t>(light ? 250 : 40 + y % 200);
    }
  }
  return picture;
}

// A red square with a pale arrow pointing right.
Picture ArrowGlyph() {
  Picture glyph({40, 40}, {40, 40});
  for (int y = 0; y < 40; ++y) {
    std::uint8_t* row = glyph.Row(y);
    for (int x = 0; x < 40; ++x) {
      // Distance from the line between rows 19 and 20, which both get 1, so the arrow is the same
      // above and below the middle.
      const int dy = y < 20 ? 20 - y : y - 19;
      // The shaft covers rows 16 to 23. The head starts at x = 24 with dy up to 10, rows 10 to 29,
      // and loses a row on both sides per column until x = 33 leaves rows 19 and 20.
      const bool arrow = (x >= 8 && x < 24 && dy <= 4) || (x >= 24 && x < 34 && dy <= 34 - x);
      row[3 * x + 0] = arrow ? 255 : 200;
      row[3 * x + 1] = arrow ? 230 : 20;
      row[3 * x + 2] = arrow ? 190 : 30;
    }
  }
  return glyph;
}

TFont Font(const char* name, int height, bool bold = false, bool italic = false) {
  TFont font;
  font.Name = name;
  font.Height = height;
  font.Bold = bold;
  font.Italic = italic;
  return font;
}

class QuestionForm : public TForm {
 public:
  QuestionForm()
      : Image1(*this),
        next(*this),
        disabledNext(*this),
        Edit1(*this),
        clock(*this),
        Timer1(*this),
        timeCaption(*this),
        nextCaption(*this),
        questionCaption(*this) {
    SetBounds(41, -1, 456, 592);
    SetCaption("Тест IQ");
    Image1.SetBounds(8, 0, 350, 560);
    Image1.SetPicture(Stripes({400, 600}, 25));
    timeCaption.SetPosition(384, 16);
    timeCaption.SetCaption("Время");
    clock.SetPosition(393, 40);
    clock.SetFont({"MS Sans Serif", 11, true, false, TColor::Red});
    Edit1.SetBounds(368, 152, 73, 21);
    Edit1.SetTabOrder(0);
    nextCaption.SetPosition(376, 176);
    nextCaption.SetFont(Font("MS Sans Serif", 8));
    nextCaption.SetCaption("Следующий");
    questionCaption.SetPosition(384, 192);
    questionCaption.SetFont(Font("MS Sans Serif", 8));
    questionCaption.SetCaption("вопрос");
    next.SetBounds(368, 208, 73, 65);
    next.SetGlyph(ArrowGlyph());
    next.SetTabOrder(1);
    next.OnClick = [this] { Image1.LoadFromFile("imagelib/qwe2.jpg"); };
    disabledNext.SetBounds(368, 312, 73, 65);
    disabledNext.SetGlyph(ArrowGlyph());
    disabledNext.SetEnabled(false);
    // Counts timer events rather than reading a clock, and shows each event as one second. 125
    // ticks give "2:05"; the extra "0" keeps the seconds at two digits.
    Timer1.OnTimer = [this] {
      ++ticks;
      clock.SetCaption(std::to_string(ticks / 60) + ":" + (ticks % 60 < 10 ? "0" : "") +
                       std::to_string(ticks % 60));
    };
  }

 private:
  TImage Image1;
  TBitBtn next;
  TBitBtn disabledNext;
  TEdit Edit1;
  TLabel clock;
  TTimer Timer1;
  TLabel timeCaption;
  TLabel nextCaption;
  TLabel questionCaption;
  int ticks = 0;
};

// Null until main hands it to CreateForm. The hub's handlers read it when they run, not when they
// are set, which lets the hub be built first.
QuestionForm* Question = nullptr;

class HubForm : public TForm {
 public:
  HubForm()
      : registr(*this), Test(*this), Exit(*this), Image1(*this), Label1(*this), opener(*this) {
    SetBounds(540, 100, 459, 348);
    SetFont(Font("Arial", 48, true, true));
    Image1.SetBounds(32, 56, 201, 249);
    Image1.SetPicture(Stripes({200, 243}, 20));
    Label1.SetPosition(8, 16);
    Label1.SetFont(Font("Arial", 19, true, true));
    Label1.SetCaption("Знаете ли вы Кальмирова?");
    // Holds references, so the loop sets up the form's own buttons and not copies of them. The tab
    // order follows the order of the rows.
    const struct {
      TButton& button;
      int top;
      const char* caption;
    } buttons[] = {{registr, 24, "Регистрация"}, {Test, 80, "Пройти тест"}, {Exit, 264, "Выход"}};
    int order = 0;
    for (const auto& b : buttons) {
      b.button.SetBounds(272, b.top, 161, 49);
      b.button.SetCaption(b.caption);
      b.button.SetFont(Font("Arial", 21));
      b.button.SetCursor(TCursor::HandPoint);
      b.button.SetTabOrder(order++);
    }
    Test.SetEnabled(false);
    registr.OnClick = [] { Question->Show(); };
    Exit.OnClick = [this] { Close(); };
    // Opens the question window once the loop runs, so both are on screen together.
    opener.SetInterval(200);
    // Turning the timer off first makes this a single shot; left on, it would show both windows
    // again at every interval.
    opener.OnTimer = [this] {
      opener.SetEnabled(false);
      Question->Show();
      Show();
    };
  }

 private:
  TButton registr;
  TButton Test;
  TButton Exit;
  TImage Image1;
  TLabel Label1;
  TTimer opener;
};

HubForm* Hub = nullptr;

}  // namespace

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  application.Initialize();
  // Both forms have to exist before Run, because the hub's timer and its first button go through
  // Question.
  application.CreateForm(Hub);
  application.CreateForm(Question);
  application.Run();
  return 0;
}
