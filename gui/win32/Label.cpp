#include "gui/Label.h"

#include <algorithm>

#include "gui/Form.h"
#include "gui/win32/ButtonSite.h"
#include "gui/win32/Win32Application.h"

namespace {

// No prefix: "&" is text, never an accelerator.
constexpr UINT kTextFlags = DT_LEFT | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;

// Painted by the form, beneath its buttons and edits.
struct LabelSite : ControlSite {
  std::string caption;
  std::wstring text;
  FormWindow* form = nullptr;

  void Paint(HDC dc) const {
    HGDIOBJ old = SelectObject(dc, FontFor(form->FontOf(*this)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? ColorOf(form->FontOf(*this).Color) : GetSysColor(COLOR_GRAYTEXT));
    RECT area = bounds;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kTextFlags);
    SelectObject(dc, old);
  }

  // An empty caption is measured as one space, so the label keeps a size.
  void Fit() {
    const std::wstring measured = text.empty() ? std::wstring(L" ") : text;
    HDC dc = GetDC(form->Handle());
    HGDIOBJ old = SelectObject(dc, FontFor(form->FontOf(*this)));
    RECT size{0, 0, 0, 0};
    DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &size,
              kTextFlags | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(form->Handle(), dc);
    form->Invalidate(PaintArea());
    bounds.right = bounds.left + size.right;
    bounds.bottom = bounds.top + size.bottom;
    overhang = std::max(2, static_cast<int>(size.bottom) / 4);
    form->Invalidate(PaintArea());
  }
};

ControlSite* MakeLabel(TForm& owner) {
  auto* site = new LabelSite;
  site->form = &FormWindowOf(owner);
  site->paint = [site](HDC dc) { site->Paint(dc); };
  site->Fit();
  return site;
}

LabelSite& Site(const TLabel& label) {
  return static_cast<LabelSite&>(SiteOf(label));
}

}  // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, reinterpret_cast<QWidget*>(MakeLabel(owner))) {}

void TLabel::SetPosition(int left, int top) {
  LabelSite& site = Site(*this);
  SetBounds(left, top, site.bounds.right - site.bounds.left, site.bounds.bottom - site.bounds.top);
}

std::string TLabel::Caption() const {
  return Site(*this).caption;
}

void TLabel::SetCaption(const std::string& caption) {
  LabelSite& site = Site(*this);
  site.caption = caption;
  site.text = Widen(caption);
  site.Fit();
}

void TLabel::AdjustBounds() {
  Site(*this).Fit();
}
