#pragma once

#include <memory>
#include <string>

#include "gui/Graphics.h"

class TForm;

// A control placed in a form's client area, fixed to its top-left corner.
class TControl {
 public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  bool Enabled() const;
  void SetEnabled(bool enabled);
  bool Visible() const;
  void SetFont(const TFont& font);
  void SetCursor(TCursor cursor);
  // Position in the form's Tab order, from 0; controls without one are not reached by Tab.
  void SetTabOrder(int order);
  bool Focused() const;
  void SetFocus();

  // Labels and image boxes are drawn by the form and never take the focus.
  virtual bool TakesFocus() const { return true; }
  // Enabled, visible and a control that takes the focus at all.
  bool CanTakeFocus() const;

  TForm& Owner() const { return owner_; }

  // What a screen reader says beyond what the form shows: a name of the control's own in place of
  // the one its place in the layout gives (empty for that one), and a description read after the
  // name. A reader is told of each change; one that has the focus says its new description.
  void SetAccessibleName(const std::string& name);
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessibleDescription(const std::string& description);
  const std::string& AccessibleDescription() const { return accessibleDescription_; }

  // The back end's part, defined and used only inside the back end.
  struct Impl;
  Impl& Backend() const { return *impl_; }

 protected:
  TControl(TForm& owner, std::unique_ptr<Impl> impl);
  // Called after the bounds or the font changed, for controls that size themselves.
  virtual void AdjustBounds() {}

 private:
  // The back end's part of the two setters above.
  void TellAccessibleName();
  void TellAccessibleDescription();

  TForm& owner_;
  std::unique_ptr<Impl> impl_;
  std::string accessibleName_;
  std::string accessibleDescription_;
};
