#include "gui/Edit.h"

#include "gui/win32/Win32Application.h"

namespace {

struct EditSite : TControl::Impl {
  bool readOnly = false;
};

std::unique_ptr<TControl::Impl> MakeEdit() {
  auto site = std::make_unique<EditSite>();
  site->windowClass = L"EDIT";
  site->style = ES_AUTOHSCROLL | ES_LEFT;
  site->extendedStyle = WS_EX_CLIENTEDGE;
  EditSite* made = site.get();
  site->made = [made] {
    HWND window = made->window;
    // No length limit: 0 asks for the largest the control allows.
    SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    if (made->readOnly) SendMessageW(window, EM_SETREADONLY, TRUE, 0);
    const LRESULT length = GetWindowTextLengthW(window);
    // Start and end are equal, so nothing is selected and the caret stands after the text.
    SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(length), length);
  };
  return site;
}

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, MakeEdit()) {}

std::string TEdit::Text() const {
  const ControlSite& site = Backend();
  return site.window != nullptr ? WindowTextOf(site.window) : Utf8FromWide(site.text);
}

// The caret goes to the end, so that typing goes on after the text. The same text is not set
// again: the edit would repaint itself for nothing.
void TEdit::SetText(const std::string& text) {
  ControlSite& site = Backend();
  if (site.window == nullptr) {
    site.text = WideFromUtf8(text);
    return;
  }
  if (WindowTextOf(site.window) != text) SetWindowTextOf(site.window, text);
  const LRESULT length = GetWindowTextLengthW(site.window);
  SendMessageW(site.window, EM_SETSEL, static_cast<WPARAM>(length), length);
}

void TEdit::SetReadOnly(bool readOnly) {
  auto& site = static_cast<EditSite&>(Backend());
  site.readOnly = readOnly;
  if (site.window != nullptr) {
    SendMessageW(site.window, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
  }
}
