/*
 * Keeps a form's controls and their tab positions in two parallel vectors and works out from them
 * where the keyboard focus goes. Captions and accessible texts are stored first, then handed to
 * the back end. TabChain rebuilds the order on each call, so NextInTabOrder and FocusOnActivation
 * follow later changes of order, enabling or visibility.
 */
#include "gui/Form.h"

#include <algorithm>

#include "gui/Application.h"
#include "gui/Control.h"

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  ShowCaption();
}

void TForm::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  TellAccessibleText();
}

void TForm::SetAccessibleDescription(const std::string& description) {
  accessibleDescription_ = description;
  TellAccessibleText();
}

void TForm::Close() {
  if (OnClose) OnClose();
  Hide();
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate();
}

void TForm::AddControl(TControl* control) {
  controls_.push_back(control);
  tabOrders_.push_back(-1);
}

void TForm::RemoveControl(TControl* control) {
  const auto at = std::find(controls_.begin(), controls_.end(), control);
  if (at == controls_.end()) return;
  // The order entry goes first, while `at` still gives the index; erasing from controls_
  // invalidates it.
  tabOrders_.erase(tabOrders_.begin() + (at - controls_.begin()));
  controls_.erase(at);
}

void TForm::SetControlTabOrder(TControl* control, int order) {
  const auto at = std::find(controls_.begin(), controls_.end(), control);
  if (at != controls_.end()) tabOrders_[at - controls_.begin()] = order;
}

std::vector<TControl*> TForm::TabChain() const {
  std::vector<std::size_t> ordered;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (tabOrders_[i] >= 0) ordered.push_back(i);
  }
  // Stable, so controls with equal orders keep their creation order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [this](std::size_t a, std::size_t b) { return tabOrders_[a] < tabOrders_[b]; });
  std::vector<TControl*> chain;
  for (std::size_t i : ordered) chain.push_back(controls_[i]);
  return chain;
}

TControl* TForm::NextInTabOrder(const TControl* from, bool forward) const {
  const std::vector<TControl*> chain = TabChain();
  const auto count = static_cast<std::ptrdiff_t>(chain.size());
  if (count == 0) return nullptr;
  const auto at = std::find(chain.begin(), chain.end(), from);
  // From outside the chain, -1 steps forward to 0, and count steps back to count - 1.
  std::ptrdiff_t index = at != chain.end() ? at - chain.begin() : (forward ? -1 : count);
  for (std::ptrdiff_t step = 0; step < count; ++step) {
    // Adding count keeps the remainder from going negative: with three controls, back from 0 gives
    // (-1 + 3) % 3 = 2.
    index = ((forward ? index + 1 : index - 1) % count + count) % count;
    if (chain[index]->CanTakeFocus()) return chain[index];
  }
  return nullptr;
}

TControl* TForm::FocusOnActivation() const {
  TControl* last = ActiveControl();
  if (last != nullptr && last->CanTakeFocus()) return last;
  for (TControl* control : TabChain()) {
    if (control->CanTakeFocus()) return control;
  }
  return nullptr;
}
