#include "gui/Label.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/CaptionText.h"
#include "gui/win32/Accessible.h"
#include "gui/win32/Win32Application.h"

namespace {

// No prefix: "&" is text, never an accelerator.
constexpr UINT kTextFlags = DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;

// Captions are measured on one memory DC of the screen, kept for the program's life: the device
// the forms' windows draw on, measured alike whether a form has its window yet or not, and no DC
// fetched and given back at every change of a caption, a font or a position.
HDC MeasuringDC() {
  static const HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}

// A bitmap face cannot be drawn narrower (the font keeps its widths), so a condensed caption in
// one is set tighter instead: the gaps between its letters give up a pixel each, spread evenly,
// until the line is as wide as the stretch asks. Empty when the text is drawn as it comes.
std::vector<int> CondensedAdvances(HDC dc, const std::wstring& text, int stretch) {
  if (stretch >= 100 || text.size() < 2 || text.find_first_of(L"\t\r\n") != std::wstring::npos) {
    return {};
  }
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  if ((metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0) return {};
  const int count = static_cast<int>(text.size());
  std::vector<int> ends(text.size());
  SIZE whole{};
  if (!GetTextExtentExPointW(dc, text.c_str(), count, 0, nullptr, ends.data(), &whole)) return {};
  const int gaps = count - 1;
  const int spare = std::min<int>(gaps, whole.cx - whole.cx * stretch / 100);
  std::vector<int> advances(text.size());
  for (int i = 0; i < count; ++i) {
    advances[i] = ends[i] - (i > 0 ? ends[i - 1] : 0);
    if (i < gaps) advances[i] -= (i + 1) * spare / gaps - i * spare / gaps;
  }
  return advances;
}

// Painted by the form, beneath its buttons and edits.
struct LabelSite : TControl::Impl {
  explicit LabelSite(FormWindow& form) : form(form) {}
  FormWindow& form;
  std::wstring text;
  bool markedLive = false;

  void Paint(HDC dc) const {
    const TFont& font = form.FontOf(*this);
    HGDIOBJ old = SelectObject(dc, FontFor(font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? ColorOf(font.Color) : GetSysColor(COLOR_GRAYTEXT));
    const std::vector<int> advances = CondensedAdvances(dc, text, font.Stretch);
    if (advances.empty()) {
      RECT area = bounds;
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kTextFlags);
    } else {
      ExtTextOutW(dc, bounds.left, bounds.top, 0, nullptr, text.c_str(),
                  static_cast<UINT>(text.size()), advances.data());
    }
    SelectObject(dc, old);
  }

  void Fit(const std::wstring& measured) {
    HDC dc = MeasuringDC();
    const TFont& font = form.FontOf(*this);
    HGDIOBJ old = SelectObject(dc, FontFor(font));
    RECT size{0, 0, 0, 0};
    const std::vector<int> advances = CondensedAdvances(dc, measured, font.Stretch);
    if (advances.empty()) {
      DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &size,
                kTextFlags | DT_CALCRECT);
    } else {
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      for (int advance : advances) size.right += advance;
      size.bottom = metrics.tmHeight;
    }
    SelectObject(dc, old);
    form.Invalidate(PaintArea());
    bounds.right = bounds.left + size.right;
    bounds.bottom = bounds.top + size.bottom;
    overhang = std::max(2, static_cast<int>(size.bottom) / 4);
    form.Invalidate(PaintArea());
  }
};

std::unique_ptr<TControl::Impl> MakeLabel(TForm& owner) {
  auto site = std::make_unique<LabelSite>(WindowOf(owner));
  const LabelSite* painted = site.get();
  site->paint = [painted](HDC dc) { painted->Paint(dc); };
  return site;
}

}  // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, MakeLabel(owner)) {
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  auto& site = static_cast<LabelSite&>(Backend());
  std::wstring text = Widen(caption_);
  const bool renamed = text != site.text;
  site.text = std::move(text);
  site.Fit(Widen(LabelMeasuredText(caption_)));
  AnnounceLabelChange(*this, renamed, site.markedLive);
}
