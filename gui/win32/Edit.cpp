#include "gui/Edit.h"

#include "gui/win32/Win32Application.h"

namespace {

std::unique_ptr<TControl::Impl> MakeEdit(TForm& owner) {
  auto site = std::make_unique<TControl::Impl>();
  site->window = WindowOf(owner).CreateChild(L"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
  // No length limit: 0 asks for the largest the control allows.
  SendMessageW(site->window, EM_SETLIMITTEXT, 0, 0);
  return site;
}

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, MakeEdit(owner)) {}

std::string TEdit::Text() const {
  return WindowTextOf(Backend().window);
}

void TEdit::SetText(const std::string& text) {
  SetWindowTextOf(Backend().window, text);
}

void TEdit::SetReadOnly(bool readOnly) {
  SendMessageW(Backend().window, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}
