/*
 * Shows a push button that carries a picture and is drawn by the program itself. Setting a picture
 * stores it twice, as given and in its disabled look, and asks for a repaint. Each paint then
 * picks one of the two by the button's state and takes it at the scale of the form around it.
 */
#include "gui/BitBtn.h"

#include "gui/win32/ThemedButtonFrame.h"
#include "gui/win32/Win32Application.h"
#include "pictures/Picture.h"

namespace {

// Owner-drawn: the frame of a push button and the one glyph, centred, faded when disabled.
// The glyph is drawn smoothly enlarged at a scaled display, resampled once for that scale.
struct GlyphButtonSite : TControl::Impl {
  ScaledBitmap glyph;
  ScaledBitmap disabledGlyph;
  PushButtonFrame frame;

  void Draw(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const FormWindow* form = FormWindow::Containing(item.hwndItem);
    const DeviceScale scale = form != nullptr ? form->Scale() : DeviceScale();
    frame.Draw(item, scale.Dpi());
    const DeviceBitmap& shown = (disabled ? disabledGlyph : glyph).At(scale.Dpi());
    if (!shown.Empty()) {
      const int width = static_cast<int>(item.rcItem.right - item.rcItem.left);
      const int height = static_cast<int>(item.rcItem.bottom - item.rcItem.top);
      const int shift = pressed ? 1 : 0;
      // On a button of 75 by 25, a glyph of 16 by 16 lands at 29, 4, and at 30, 5 while pressed.
      shown.Draw(dc, (width - shown.Width()) / 2 + shift, (height - shown.Height()) / 2 + shift,
                 shown.Width(), shown.Height());
    }
    if ((item.itemState & (ODS_FOCUS | ODS_NOFOCUSRECT)) == ODS_FOCUS) {
      RECT focus = item.rcItem;
      InflateRect(&focus, -scale.ToDevice(4), -scale.ToDevice(4));
      DrawFocusRect(dc, &focus);
    }
  }
};

std::unique_ptr<TControl::Impl> MakeGlyphButton(const std::function<void()>& onClick) {
  auto site = std::make_unique<GlyphButtonSite>();
  MakeButtonWindow(*site, BS_OWNERDRAW, onClick);
  // Both handlers are kept in the site they point to, so the plain pointer stays good when the
  // unique_ptr is moved on.
  GlyphButtonSite* drawn = site.get();
  site->drawItem = [drawn](const DRAWITEMSTRUCT& item) { drawn->Draw(item); };
  site->styleChanged = [drawn] { drawn->frame.StyleChanged(); };
  return site;
}

}  // namespace

// OnClick goes in by reference and is read at each click, so a handler set later is the one that
// runs.
TBitBtn::TBitBtn(TForm& owner) : TControl(owner, MakeGlyphButton(OnClick)) {}

void TBitBtn::SetGlyph(const Picture& glyph) {
  auto& site = static_cast<GlyphButtonSite&>(Backend());
  site.glyph.SetPicture(glyph);
  site.disabledGlyph.SetPicture(DisabledLook(glyph));
  if (site.window != nullptr) InvalidateRect(site.window, nullptr, TRUE);
}
