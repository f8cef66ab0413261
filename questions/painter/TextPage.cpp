/*
 * Lays out and draws a question of text. LayOutTextPage tries prompt sizes from large to small,
 * and each try works out the whole page again: the options first, because their top edge fixes how
 * much room is left, then the prompt, then the stem and picture in what remains. Anything that
 * cannot fit raises PageOverflow, which either starts the next smaller try or reaches the caller
 * after the last. DrawTextPage then paints from the finished TextPageLayout and measures nothing
 * again for size, so it needs the layout made from the same page.
 */
#include "questions/painter/TextPage.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "text/Utf8.h"

using namespace PageFrame;

namespace {

// The grid's fixed rows: the first option row starts at 376, the second at 376 + 56 + 10 = 442,
// and it ends at 498. The list form does not use this top; it is stacked upwards from the note.
constexpr int TextOptionsTop = 376;
constexpr int TextOptionHeight = 56;
constexpr int TextOptionGap = 10;

constexpr int StoryLargest = 24, StorySmallest = 16;
constexpr int StemLargest = 26, StemSmallest = 16;
constexpr int StatementsLargest = 20, StatementsSmallest = 15;
// The grid gives up at 18, and the list then starts afresh at 20, so options that leave the grid
// may be set larger than its last try. The list can go down to SmallestTextPixels.
constexpr int GridLargest = 22, GridSmallest = 18;
constexpr int ListLargest = 20;
constexpr int PictureGap = 10;
constexpr int PictureLeast = 80;  // a picture is never squeezed below this height to make room

int WrappedHeight(const PageFont& font, int width, const std::string& text) {
  return TextHeight(font, BreakLines(font, width, text));
}

// A wrapped line can still be wider than asked for when a single word is too long. The height does
// not show that, so callers check both.
bool WrapsWithin(const PageFont& font, int width, const std::string& text) {
  return WidestLine(font, BreakLines(font, width, text)) <= width;
}

// Never returns, which the search loops below rely on: they have no end condition of their own and
// stop by returning a layout or by this throw. The index is 0-based, as PageOverflow gives it.
[[noreturn]] void Refuse(int question, PageOverflow::Part part, int index, int pixels,
                         const std::string& what) {
  throw PageOverflow("question " + std::to_string(question) + ": " + what, part, index, pixels);
}

// 10 pixels before the badge, 6 between badge and text, and 10 after the text, which makes the 26
// taken off the width. The 10 before the badge must match where DrawTextOptions puts it.
PageRect GridTextArea(const PageRect& box) {
  return {box.X + 10 + BadgeSide + 6, box.Y, box.Width - BadgeSide - 26, box.Height};
}

// The box is made 14 higher than its content and this area 12 lower than the box, so the text has
// 2 pixels to spare in height.
PageRect ListTextArea(const PageRect& box) {
  return {box.X + 10 + BadgeSide + 10, box.Y + 6, box.Width - BadgeSide - 10 - 10 - 10,
          box.Height - 12};
}

std::vector<std::string> Prepared(const std::vector<std::string>& lines) {
  std::vector<std::string> prepared;
  std::transform(lines.begin(), lines.end(), std::back_inserter(prepared), WithNonBreakingSpaces);
  return prepared;
}

// The options at one size: two by two when each fits on one line of a half-width box, else one
// under another across the page at the largest size at which each wraps to at most two lines.
void LayOutOptions(const TextPage& page, TextPageLayout& layout) {
  std::transform(page.Options.begin(), page.Options.end(), layout.OptionTexts.begin(),
                 WithNonBreakingSpaces);
  const std::array<std::string, OptionCount>& options = layout.OptionTexts;
  const int boxWidth = (InnerWidth - TextOptionGap) / 2;
  // Just the width is wanted here, so the box may stand at the origin.
  const int gridTextWidth = GridTextArea({0, 0, boxWidth, TextOptionHeight}).Width;
  for (int pixels = GridLargest; pixels >= GridSmallest; --pixels) {
    // The advance is measured without wrapping, and one text too wide at this size fails the size
    // for all four.
    if (std::all_of(options.begin(), options.end(), [&](const std::string& text) {
          return TextAdvance(Font(pixels), text) <= gridTextWidth;
        })) {
      layout.OptionGrid = true;
      layout.OptionPixels = pixels;
      for (int i = 0; i < OptionCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Options run along the rows: i = 1 is top right, i = 2 bottom left, and i = 3 has column
        // 1 and row 1, so it stands at y = 442.
        layout.OptionBoxes[at] = {Margin + i % 2 * (boxWidth + TextOptionGap),
                                  TextOptionsTop + i / 2 * (TextOptionHeight + TextOptionGap),
                                  boxWidth, TextOptionHeight};
        layout.OptionAreas[at] = GridTextArea(layout.OptionBoxes[at]);
      }
      layout.OptionsTop = OptionsLabelTop;
      return;
    }
  }
  layout.OptionGrid = false;
  const int listTextWidth = ListTextArea({0, 0, InnerWidth, 100}).Width;
  for (int pixels = ListLargest;; --pixels) {
    const PageFont font = Font(pixels);
    const int lineHeight = LineSpacing(font);
    std::array<int, OptionCount> heights{};
    int misfit = -1;
    for (std::size_t i = 0; i < options.size(); ++i) {
      heights[i] = WrappedHeight(font, listTextWidth, options[i]);
      // Two lines is the limit, and a too wide word fails even within it. The first misfit is
      // kept, so the refusal names the earliest option at fault.
      if (misfit < 0 &&
          (heights[i] > 2 * lineHeight || !WrapsWithin(font, listTextWidth, options[i]))) {
        misfit = static_cast<int>(i);
      }
    }
    if (misfit >= 0) {
      if (pixels > SmallestTextPixels) continue;
      Refuse(page.Number, PageOverflow::Part::Option, misfit, pixels,
             "option " + std::to_string(misfit + 1) + " does not fit its box");
    }
    constexpr int gap = 8;
    // Boxes are placed from the last option up, so the list always ends 10 pixels above the note
    // and a taller list takes its room from the prompt, stem and picture.
    int bottom = NoteTop - 10;
    for (int i = OptionCount - 1; i >= 0; --i) {
      const auto at = static_cast<std::size_t>(i);
      const int height = std::max(BadgeSide, heights[at]) + 14;
      layout.OptionBoxes[at] = {Margin, bottom - height, InnerWidth, height};
      layout.OptionAreas[at] = ListTextArea(layout.OptionBoxes[at]);
      bottom -= height + gap;
    }
    layout.OptionPixels = pixels;
    // The loop took off one gap too many after the top box; adding it back gives that box's top
    // edge. With the top box at 300, bottom is 292, and 292 + 8 = 300, less the caption's height.
    layout.OptionsTop = bottom + gap - LabelHeight;
    return;
  }
}

// Lines one under another from `top`, each wrapped on its own, with the first that holds a word
// wider than `width` and the first that ends below `bottom`.
struct Stack {
  std::vector<PageRect> Lines;
  int Height = 0;
  int TooWide = -1, TooLow = -1;
};

// The gap goes before each line but the first, so Height has none at the end: heights 20 and 40
// with a gap of 10 give lines at 0 and 30 and a Height of 70. A line that ends exactly at `bottom`
// still fits. All lines are placed, even after one has failed.
Stack StackLines(const std::vector<std::string>& lines, const PageFont& font, int left, int width,
                 int top, int bottom, int gap) {
  Stack stack;
  int y = top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) y += gap;
    const int height = WrappedHeight(font, width, lines[i]);
    if (stack.TooWide < 0 && !WrapsWithin(font, width, lines[i])) stack.TooWide = int(i);
    stack.Lines.push_back({left, y, width, height});
    y += height;
    if (stack.TooLow < 0 && y > bottom) stack.TooLow = int(i);
  }
  stack.Height = y - top;
  return stack;
}

// A story is the whole question: it is set large and stands in the middle of the room it has.
void LayOutStory(const TextPage& page, TextPageLayout& layout) {
  const int bottom = layout.OptionsTop - 12;
  for (int pixels = StoryLargest;; --pixels) {
    const Stack story =
        StackLines(layout.PromptTexts, Font(pixels), Margin, InnerWidth, PromptTop, bottom, 0);
    if (story.TooWide < 0 && story.TooLow < 0) {
      // Two fifths of the spare height go above the story, so it stands a little over the true
      // middle: 100 spare pixels become 40 above and 60 below.
      const int shift = (bottom - PromptTop - story.Height) * 2 / 5;
      layout.PromptPixels = pixels;
      for (const PageRect& line : story.Lines)
        layout.PromptLines.push_back(line.Translated(0, shift));
      return;
    }
    if (pixels > StorySmallest) continue;
    if (story.TooWide >= 0) {
      Refuse(page.Number, PageOverflow::Part::PromptTooWide, story.TooWide, pixels,
             "a word of the story is too wide");
    }
    Refuse(page.Number, PageOverflow::Part::PromptTooLong, story.TooLow, pixels,
           "the story does not fit");
  }
}

// Strips both ordinary and non-breaking spaces, since the stem's texts have been through
// WithNonBreakingSpaces. The helper returns the blank's length in bytes because the non-breaking
// space takes two in UTF-8; 0 ends the loop.
std::string Trimmed(std::string_view text) {
  const auto space = [](std::string_view rest, bool front) {
    for (std::string_view blank : {" ", "\u00a0"}) {
      if (front ? rest.starts_with(blank) : rest.ends_with(blank)) return blank.size();
    }
    return std::size_t{0};
  };
  while (const std::size_t n = space(text, true)) text.remove_prefix(n);
  while (const std::size_t n = space(text, false)) text.remove_suffix(n);
  return std::string(text);
}

// The terms of rows that all hold the same number of arrows, on one grid centred on the page; none
// when the rows are not such a table or its grid would be wider than the page.
std::vector<TextPageLayout::Cell> ArrowGrid(const std::vector<std::string>& rows,
                                            const std::vector<PageRect>& lines,
                                            const PageFont& font) {
  constexpr std::string_view Arrow = "\u2192";
  std::vector<std::vector<std::string>> table;
  for (const std::string& row : rows) {
    std::vector<std::string> terms;
    std::string_view rest = row;
    // Terms and arrows alternate as cells of their own, so "3 → 6" becomes three columns and a row
    // with two arrows five.
    for (std::size_t at = rest.find(Arrow); at != std::string_view::npos; at = rest.find(Arrow)) {
      terms.push_back(Trimmed(rest.substr(0, at)));
      terms.emplace_back(Arrow);
      rest.remove_prefix(at + Arrow.size());
    }
    terms.push_back(Trimmed(rest));
    // Fewer than three cells means the row has no arrow. One such row, or one with another number
    // of arrows, drops the grid for the whole stem, and the lines are then drawn centred.
    if (terms.size() < 3 || (!table.empty() && terms.size() != table.front().size())) return {};
    table.push_back(std::move(terms));
  }
  if (table.size() < 2) return {};
  const std::size_t columns = table.front().size();
  std::vector<int> widths(columns, 0);
  for (const auto& terms : table) {
    for (std::size_t column = 0; column < columns; ++column) {
      widths[column] = std::max(widths[column], TextAdvance(font, terms[column]));
    }
  }
  const int gap = TextAdvance(font, "  ");
  int total = gap * static_cast<int>(columns - 1);
  for (int width : widths) total += width;
  if (total > InnerWidth) return {};
  std::vector<TextPageLayout::Cell> cells;
  for (std::size_t row = 0; row < table.size(); ++row) {
    int x = Margin + (InnerWidth - total) / 2;
    for (std::size_t column = 0; column < columns; ++column) {
      const std::string& text = table[row][column];
      const int advance = TextAdvance(font, text);
      const int spare = widths[column] - advance;
      // With 12 spare pixels, a first term moves right by 12 to end at its arrow, a last term
      // stays at 0, and arrows and inner terms move by 6 to the middle of their column.
      const int shift = column == 0 ? spare : column + 1 == columns ? 0 : spare / 2;
      const PageRect& line = lines[row];
      // Takes the row's height and position from `lines`, which therefore needs one entry for each
      // row, in the same order.
      cells.push_back({int(row), {x + shift, line.Y, advance, line.Height}, text});
      x += widths[column] + gap;
    }
  }
  return cells;
}

// Stem lines centred at the largest size at which the widest fits (series, pairs, word lists), or
// statements one under another, wrapped. Lays them out from 0 and returns the height they take.
int LayOutStem(const TextPage& page, TextPageLayout& layout, int room) {
  if (page.Stem.empty()) return 0;
  layout.StemStatements = page.Statements;
  std::vector<int> source;  // the stem line each row is drawn from
  const std::vector<std::string> stem = Prepared(page.Stem);
  for (std::size_t line = 0; line < stem.size(); ++line) {
    // A list too long for one line at a comfortable size goes on two, broken at the middle comma.
    const std::string& text = stem[line];
    // Distances count characters, not bytes.
    const auto characters = [&](std::size_t bytes) {
      return static_cast<long>(CountCharacters(std::string_view(text).substr(0, bytes)));
    };
    // For "10, 20, 30, 40" the middle is 7 and the commas stand at 2, 6 and 10, so the one at 6 is
    // chosen, giving "10, 20," and "30, 40". On a tie the earlier comma stays.
    const long middle = characters(text.size()) / 2;
    std::size_t split = std::string::npos;
    for (std::size_t at = text.find(", "); at != std::string::npos; at = text.find(", ", at + 1)) {
      if (split == std::string::npos ||
          std::abs(characters(at) - middle) < std::abs(characters(split) - middle)) {
        split = at;
      }
    }
    // Measured at 22 rather than StemLargest: a line that fits at 22 stays whole and is shrunk
    // below if it needs to be. Statements are never split here, since they wrap.
    if (!page.Statements && split != std::string::npos &&
        TextAdvance(Font(22), text) > InnerWidth) {
      layout.StemTexts.push_back(text.substr(0, split + 1));
      layout.StemTexts.push_back(text.substr(split + 2));
      source.insert(source.end(), 2, int(line));
    } else {
      layout.StemTexts.push_back(text);
      source.push_back(int(line));
    }
  }
  const auto at = [&](int row) { return source.at(static_cast<std::size_t>(row)); };
  if (page.Statements) {
    for (int pixels = StatementsLargest;; --pixels) {
      // `room` serves as the bottom because the stack starts at 0. The gap follows the size, 10
      // pixels at 20 and 7 at 15.
      const Stack statements = StackLines(layout.StemTexts, Font(pixels), Margin + 8,
                                          InnerWidth - 16, 0, room, pixels / 2);
      if (statements.TooWide < 0 && statements.TooLow < 0) {
        layout.StemPixels = pixels;
        layout.StemLines = statements.Lines;
        return statements.Height;
      }
      if (pixels > StatementsSmallest) continue;
      if (statements.TooWide >= 0) {
        Refuse(page.Number, PageOverflow::Part::StemTooWide, at(statements.TooWide), pixels,
               "a word of the statements is too wide");
      }
      Refuse(page.Number, PageOverflow::Part::StemTooLong, at(statements.TooLow), pixels,
             "the statements do not fit");
    }
  }
  // The size is shared by all rows and only goes down, so the value left after the last row fits
  // the earlier ones too.
  int pixels = StemLargest;
  for (std::size_t row = 0; row < layout.StemTexts.size(); ++row) {
    const std::string& text = layout.StemTexts[row];
    while (pixels > StemSmallest && TextAdvance(Font(pixels), text) > InnerWidth) --pixels;
    if (TextAdvance(Font(pixels), text) > InnerWidth) {
      Refuse(page.Number, PageOverflow::Part::StemTooWide, at(int(row)), pixels,
             "\"" + text + "\" is too wide");
    }
  }
  const int step = pixels * 3 / 2;
  const int rows = static_cast<int>(layout.StemTexts.size());
  // Too many rows do not shrink the text; the refusal lets LayOutTextPage try a smaller prompt,
  // which may leave more room. With a step of 39 and room for 100, three rows need 117, and 100 /
  // 39 = 2 names the third. The max keeps the index at 0 when room is negative.
  if (step * rows > room) {
    Refuse(page.Number, PageOverflow::Part::StemTooLong, at(std::max(room / step, 0)), pixels,
           "the question lines do not fit");
  }
  layout.StemPixels = pixels;
  for (int row = 0; row < rows; ++row)
    layout.StemLines.push_back({Margin, row * step, InnerWidth, step});
  layout.StemCells = ArrowGrid(layout.StemTexts, layout.StemLines, Font(pixels));
  return step * rows;
}

// Keeps the proportions and never enlarges. Negative room counts as 0 and gives an empty size,
// which the caller's check against the least height turns into a refusal. The natural size must
// not be zero, as it is divided by.
PictureSize FittedPicture(PictureSize natural, int room) {
  const double scale = std::min(
      {1.0, double(InnerWidth) / natural.Width, double(std::max(room, 0)) / natural.Height});
  return {int(natural.Width * scale + 0.5), int(natural.Height * scale + 0.5)};
}

// The prompt at the given size, then the stem and the picture centred together in the room left
// above the options.
TextPageLayout LayOutAtPromptSize(const TextPage& page, int pixels) {
  // A new layout for each try, so nothing half filled by a refused one is carried over.
  TextPageLayout layout;
  LayOutOptions(page, layout);
  layout.PromptTexts = Prepared(page.Prompt);
  const bool hasPicture = !page.Picture.Empty();
  // A story chooses its own size, so `pixels` has no effect on it.
  if (page.Stem.empty() && !hasPicture) {
    LayOutStory(page, layout);
    return layout;
  }
  const int bottom = layout.OptionsTop - 8;
  const Stack prompt =
      StackLines(layout.PromptTexts, Font(pixels), Margin, InnerWidth, PromptTop, bottom, 0);
  if (prompt.TooWide >= 0) {
    Refuse(page.Number, PageOverflow::Part::PromptTooWide, prompt.TooWide, pixels,
           "a word of the prompt is too wide");
  }
  if (prompt.TooLow >= 0) {
    Refuse(page.Number, PageOverflow::Part::PromptTooLong, prompt.TooLow, pixels,
           "the text does not fit");
  }
  layout.PromptPixels = pixels;
  layout.PromptLines = prompt.Lines;
  const int top = PromptTop + prompt.Height + 10;
  const int room = bottom - top;
  const PictureSize wanted =
      hasPicture ? FittedPicture(page.Picture.Natural(), Height) : PictureSize();
  // A picture that is naturally 50 high needs only its 50; one that would stand 300 high may be
  // squeezed down to 80.
  const int least = std::min(wanted.Height, PictureLeast);
  const int gap = page.Stem.empty() ? 0 : PictureGap;
  // The gap and the picture's least height are held back before the stem is laid out, so a long
  // stem is refused rather than crowding out the picture. What the stem leaves unused goes to the
  // picture afterwards.
  const int stemHeight = LayOutStem(page, layout, hasPicture ? room - gap - least : room);
  int block = stemHeight;
  PictureSize fitted;
  if (hasPicture) {
    fitted = FittedPicture(page.Picture.Natural(), room - stemHeight - gap);
    if (fitted.Height < least) {
      Refuse(page.Number, PageOverflow::Part::Picture, -1, pixels, "the picture does not fit");
    }
    block += gap + fitted.Height;
  }
  // Stem and picture move as one block: with top 100, room 200 and a block of 150, it starts at
  // 125. The stem was laid out from 0, so its lines and its cells both need this same shift.
  const int y = top + (room - block) / 2;
  for (PageRect& line : layout.StemLines) line = line.Translated(0, y);
  for (TextPageLayout::Cell& cell : layout.StemCells) cell.Box = cell.Box.Translated(0, y);
  if (hasPicture) {
    layout.Picture = {Margin + (InnerWidth - fitted.Width) / 2, y + stemHeight + gap, fitted.Width,
                      fitted.Height};
  }
  return layout;
}

void DrawTextOptions(Canvas& canvas, const TextPageLayout& layout) {
  DrawCaption(canvas, layout.OptionsTop);
  for (int option = 1; option <= OptionCount; ++option) {
    const auto at = static_cast<std::size_t>(option - 1);
    const PageRect& box = layout.OptionBoxes[at];
    canvas.SetPen(Pen{Frame, 1.5});
    canvas.SetBrush(White);
    // The inset is half the pen's 1.5, so the outer edge of the stroke falls on the edge of the
    // box.
    canvas.DrawRoundedRect(Shrunk(PageRectF(box), 0.75), 8);
    DrawBadge(canvas,
              PageRectF(box.X + 10, MiddleY(box) + 0.5 - BadgeSide / 2.0, BadgeSide, BadgeSide),
              option);
    const PageFont font = Font(layout.OptionPixels);
    canvas.SetFont(font);
    // The frame is drawn with another pen, so the ink is set again for each option.
    canvas.SetPen(Pen{Ink});
    DrawWrapped(canvas, layout.OptionAreas[at],
                layout.OptionGrid ? TextAlign::Centre : TextAlign::MiddleLeft, font,
                layout.OptionTexts[at]);
  }
}

}  // namespace

PageOverflow::PageOverflow(const std::string& what, Part part, int index, int pixels)
    : std::runtime_error(what), part_(part), index_(index), pixels_(pixels) {}

// The prompt keeps the sample's size when the page allows it and gives way a pixel at a time.
TextPageLayout LayOutTextPage(const TextPage& page) {
  // A smaller prompt can leave more room for the stem and picture. A refusal that does not depend
  // on the prompt, such as an option too long, comes back at each size and leaves with the last
  // try. Exceptions of other kinds pass straight through.
  for (int pixels = PromptLargest;; --pixels) {
    try {
      return LayOutAtPromptSize(page, pixels);
    } catch (const PageOverflow&) {
      if (pixels == SmallestTextPixels) throw;
    }
  }
}

Picture DrawTextPage(const TextPage& page, const TextPageLayout& layout) {
  const std::unique_ptr<Canvas> canvas = QuestionPage(page.Number);
  const PageFont prompt = Font(layout.PromptPixels);
  canvas->SetPen(Pen{Ink});
  canvas->SetFont(prompt);
  for (std::size_t i = 0; i < layout.PromptLines.size(); ++i) {
    DrawWrapped(*canvas, layout.PromptLines[i], TextAlign::TopLeft, prompt, layout.PromptTexts[i]);
  }
  const PageFont stem = Font(layout.StemPixels);
  // StemPixels stays 0 on a page without a stem, so that font is not given to the canvas.
  if (!layout.StemLines.empty()) canvas->SetFont(stem);
  for (const TextPageLayout::Cell& cell : layout.StemCells) {
    canvas->DrawText(PageRectF(cell.Box), TextAlign::MiddleLeft, {cell.Text});
  }
  // Cells hold the same words as the stem lines, so when there are cells the lines are skipped;
  // otherwise the text would be drawn twice.
  const std::size_t lines = layout.StemCells.empty() ? layout.StemLines.size() : 0;
  for (std::size_t i = 0; i < lines; ++i) {
    if (layout.StemStatements) {
      DrawWrapped(*canvas, layout.StemLines[i], TextAlign::TopLeft, stem, layout.StemTexts[i]);
    } else {
      canvas->DrawText(PageRectF(layout.StemLines[i]), TextAlign::Centre, {layout.StemTexts[i]});
    }
  }
  if (!page.Picture.Empty()) canvas->DrawPicture(layout.Picture, page.Picture);
  DrawTextOptions(*canvas, layout);
  return canvas->Result();
}
