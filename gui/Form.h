#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/Graphics.h"

class Picture;
class TControl;

// A top-level window. Geometry is the outer rectangle in screen pixels; controls are placed in
// the client area. Created hidden; closing hides it, and closing the main form ends the program.
class TForm {
 public:
  TForm();
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  int ClientWidth() const;
  int ClientHeight() const;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // What a screen reader calls the window (empty: its caption), and what it reads of it on arrival;
  // a window with a description is read as a dialog that says it when it opens.
  void SetAccessibleName(const std::string& name);
  std::string AccessibleName() const {
    return accessibleName_.empty() ? caption_ : accessibleName_;
  }
  void SetAccessibleDescription(const std::string& description);
  const std::string& AccessibleDescription() const { return accessibleDescription_; }
  // Tells a screen reader `text` once, politely, without moving the focus; nothing is shown.
  void Announce(const std::string& text);

  // The window font; controls take it unless given their own.
  void SetFont(const TFont& font);
  void SetIcon(const Picture& icon);

  // Shows the form, or brings it to the front when it is already visible.
  void Show();
  // Runs the close handler, then hides the form (or ends the program for the main form).
  void Close();
  bool Visible() const;

  // The control that has, or last had, the keyboard focus in this form.
  TControl* ActiveControl() const;

  std::function<void()> OnCreate;
  std::function<void()> OnClose;

  // Runs the creation handler; the application calls it once, right after construction.
  void DoCreate();

  // The controls in the order they were created.
  const std::vector<TControl*>& Controls() const { return controls_; }
  // The control Tab (forward) or Shift+Tab moves the focus to from `from`: the next one in Tab
  // order that can take the focus, round the end; from outside the order, the first or the last.
  TControl* NextInTabOrder(const TControl* from, bool forward) const;
  // Where an activated form puts the focus: back on the control that last had it, or, the first
  // time and whenever that one cannot take it, on its first control in Tab order.
  TControl* FocusOnActivation() const;

  // The back end's part, defined and used only inside the back end.
  struct Impl;
  Impl& Backend() const { return *impl_; }

 private:
  friend class TControl;
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  void SetControlTabOrder(TControl* control, int order);
  std::vector<TControl*> TabChain() const;
  // The back end's part of SetCaption and Close.
  void ShowCaption();
  void Hide();
  void TellAccessibleText();

  std::string accessibleName_;
  std::string accessibleDescription_;

  std::unique_ptr<Impl> impl_;
  std::string caption_;
  std::vector<TControl*> controls_;
  std::vector<int> tabOrders_;  // beside controls_, -1 for none
};
