#include "gui/Edit.h"

#include "gui/Form.h"
#include "gui/win32/ButtonSite.h"
#include "gui/win32/Win32Application.h"

namespace {

ControlSite* MakeEdit(TForm& owner) {
  auto* site = new ControlSite;
  site->window =
      FormWindowOf(owner).CreateChild(L"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
  // No length limit: 0 asks for the largest the control allows.
  SendMessageW(site->window, EM_SETLIMITTEXT, 0, 0);
  return site;
}

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, reinterpret_cast<QWidget*>(MakeEdit(owner))) {}

std::string TEdit::Text() const {
  return WindowTextOf(SiteOf(*this).window);
}

void TEdit::SetText(const std::string& text) {
  SetWindowTextOf(SiteOf(*this).window, text);
}

void TEdit::SetReadOnly(bool readOnly) {
  SendMessageW(SiteOf(*this).window, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}
