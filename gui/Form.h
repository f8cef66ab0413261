#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/Graphics.h"

class Picture;
class QWidget;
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

  std::string Caption() const;
  void SetCaption(const std::string& caption);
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

  // The platform window, for the layer itself and for tests that send it real input.
  QWidget* Widget() const;

 private:
  friend class TControl;
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  void SetControlTabOrder(TControl* control, int order);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};
