/*
 * Draws the parts question pages have in common and encodes a finished page as a JPEG. The helpers
 * set the pen, brush and font on the canvas they are given and leave them set, so whatever is
 * drawn next has to choose its own.
 */
#include "questions/painter/PageFrame.h"

#include <string>

#include "engine/TestState.h"
#include "pictures/writer/JpegWriter.h"
#include "questions/painter/PageText.h"

namespace PageFrame {

void DrawWrapped(Canvas& canvas, const PageRect& box, TextAlign align, const PageFont& font,
                 const std::string& text) {
  // Lines are broken by `font` but drawn in the canvas's current font, so the caller sets the same
  // one beforehand.
  canvas.DrawText(PageRectF(box), align, BreakLines(font, box.Width, text));
}

void DrawBadge(Canvas& canvas, const PageRectF& circle, int option) {
  // No pen, so that the disc gets no outline; the white pen set afterwards only colours the
  // number.
  canvas.SetPen(std::nullopt);
  canvas.SetBrush(Accent);
  canvas.DrawEllipse(circle);
  canvas.SetPen(Pen{White});
  canvas.SetFont(Font(15, true));
  canvas.DrawText(circle, TextAlign::Centre, {std::to_string(option)});
}

void DrawCaption(Canvas& canvas, int top) {
  canvas.SetPen(Pen{Muted});
  canvas.SetFont(Font(14));
  canvas.DrawText(PageRectF(Margin, top, InnerWidth, 20), TextAlign::TopLeft, {"Варианты ответа:"});
}

}  // namespace PageFrame

using namespace PageFrame;

std::unique_ptr<Canvas> QuestionPage(int number) {
  std::unique_ptr<Canvas> canvas = NewCanvas({Width, Height}, White);
  canvas->SetPen(Pen{Accent});
  canvas->SetFont(Font(21, true));
  canvas->DrawText(PageRectF(Margin, 12, InnerWidth, 30), TextAlign::MiddleLeft,
                   {"Вопрос " + std::to_string(number) + " из " + std::to_string(QuestionCount)});
  canvas->FillRect({Margin, 47, InnerWidth, 2}, Accent);
  canvas->SetPen(Pen{Muted});
  canvas->SetFont(Font(14));
  DrawWrapped(*canvas, {Margin, NoteTop, InnerWidth, Height - NoteTop - 6}, TextAlign::TopCentre,
              Font(14),
              "Введите номер выбранного варианта "
              "(1,\u00a02,\u00a03\u00a0или\u00a04) "
              "в\u00a0поле для\u00a0ответов.");
  return canvas;
}

std::vector<unsigned char> EncodeQuestionPicture(const Picture& page, std::string_view words) {
  // Row 0 is taken as the start of all the rows, which follow one another without padding: 350
  // pixels make a stride of 1050 bytes.
  return EncodeJpeg(page.Row(0), page.Stored().Width, page.Stored().Height,
                    static_cast<std::size_t>(page.Stored().Width) * 3,
                    {.Quality = 95, .FullChroma = true, .Description = words});
}
