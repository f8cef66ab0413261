#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/Picture.h"
#include "questions/canvas/Canvas.h"

// The page every question is drawn on, of text or of figures: its size and colours, the number at
// the top and the note at the bottom, the caption and the numbered badges of the options, and the
// JPEG it is written as. The text pages and the figures share it so that both look alike.
namespace PageFrame {

inline constexpr int Width = 350;
inline constexpr int Height = 560;
inline constexpr int Margin = 16;
inline constexpr int InnerWidth = Width - 2 * Margin;

inline constexpr int PromptTop = 58;
inline constexpr int OptionsLabelTop = 352;
inline constexpr int NoteTop = 510;
inline constexpr int LabelHeight = 24;  // the caption above the options and the room under it
inline constexpr int BadgeSide = 28;
inline constexpr int PromptLargest = 17;

inline constexpr Colour Ink{0x1a, 0x1a, 0x1a};
inline constexpr Colour Accent{0x1f, 0x4e, 0x8c};
inline constexpr Colour Frame{0x8a, 0x96, 0xa8};
inline constexpr Colour Muted{0x55, 0x5d, 0x68};

inline PageFont Font(int pixels, bool bold = false) {
  return {pixels, bold};
}

// The last pixel inside a box, and its middle one rounded down.
inline int LastX(const PageRect& r) {
  return r.X + r.Width - 1;
}
inline int LastY(const PageRect& r) {
  return r.Y + r.Height - 1;
}
inline int MiddleX(const PageRect& r) {
  return (r.X + LastX(r)) / 2;
}
inline int MiddleY(const PageRect& r) {
  return (r.Y + LastY(r)) / 2;
}

inline PageRect Shrunk(const PageRect& r, int by) {
  return {r.X + by, r.Y + by, r.Width - 2 * by, r.Height - 2 * by};
}
inline PageRectF Shrunk(const PageRectF& r, double by) {
  return {r.X + by, r.Y + by, r.Width - 2 * by, r.Height - 2 * by};
}

// The text broken to the box's width and drawn in it with the canvas's pen and font.
void DrawWrapped(Canvas& canvas, const PageRect& box, TextAlign align, const PageFont& font,
                 const std::string& text);

// An option's number, white on a filled circle.
void DrawBadge(Canvas& canvas, const PageRectF& circle, int option);

// "Варианты ответа:" from `top`.
void DrawCaption(Canvas& canvas, int top);

}  // namespace PageFrame

// A white page with the question's number at the top and the note on how to answer at the bottom.
// Measuring and drawing need a CanvasSession.
std::unique_ptr<Canvas> QuestionPage(int number);

// A drawn page as the JPEG file the program reads, encoded the same way by every tool.
std::vector<unsigned char> EncodeQuestionPicture(const Picture& page, std::string_view words = {});
