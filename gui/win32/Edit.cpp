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

// The caret goes to the end, so that typing goes on after the text.
void TEdit::SetText(const std::string& text) {
  HWND window = Backend().window;
  SetWindowTextOf(window, text);
  const LRESULT length = GetWindowTextLengthW(window);
  SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(length), length);
}

void TEdit::SetReadOnly(bool readOnly) {
  SendMessageW(Backend().window, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}
