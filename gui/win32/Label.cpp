#include "gui/Label.h"

#include <algorithm>
#include <utility>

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

// Painted by the form, beneath its buttons and edits.
struct LabelSite : TControl::Impl {
  explicit LabelSite(FormWindow& form) : form(form) {}
  FormWindow& form;
  std::wstring text;

  // At the face's own widths, as the platform sets it: a bitmap face asked to condense keeps
  // them (FontFor), and its letters are not pushed together.
  void Paint(HDC dc, const DeviceScale& scale) const {
    const TFont& font = form.FontOf(*this);
    HGDIOBJ old = SelectObject(dc, FontFor(font, scale.Dpi()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? ColorOf(font.Color) : GetSysColor(COLOR_GRAYTEXT));
    RECT area = scale.ToDevice(bounds);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kTextFlags);
    SelectObject(dc, old);
  }

  // Measured in the device pixels the label is drawn in, read back in designed ones.
  void Fit(const std::wstring& measured) {
    HDC dc = MeasuringDC();
    const DeviceScale scale = form.Scale();
    HGDIOBJ old = SelectObject(dc, FontFor(form.FontOf(*this), scale.Dpi()));
    RECT size{0, 0, 0, 0};
    DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &size,
              kTextFlags | DT_CALCRECT);
    SelectObject(dc, old);
    form.Invalidate(PaintArea());
    bounds.right = bounds.left + scale.ToDesigned(static_cast<int>(size.right));
    bounds.bottom = bounds.top + scale.ToDesigned(static_cast<int>(size.bottom));
    overhang = std::max(2, static_cast<int>(size.bottom) / 4);
    form.Invalidate(PaintArea());
  }
};

std::unique_ptr<TControl::Impl> MakeLabel(TForm& owner) {
  auto site = std::make_unique<LabelSite>(WindowOf(owner));
  const LabelSite* painted = site.get();
  site->paint = [painted](HDC dc, const DeviceScale& scale) { painted->Paint(dc, scale); };
  return site;
}

}  // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, MakeLabel(owner)) {
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  auto& site = static_cast<LabelSite&>(Backend());
  std::wstring text = WideFromUtf8(caption_);
  const bool renamed = text != site.text;
  site.text = std::move(text);
  site.Fit(WideFromUtf8(LabelMeasuredText(caption_)));
  AnnounceLabelChange(*this, renamed);
}
