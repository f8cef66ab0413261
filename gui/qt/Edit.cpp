/*
 * Makes a QLineEdit for each edit, together with the accessible interface through which a screen
 * reader reads and changes it. The text lives in the widget alone: TEdit converts it from and to
 * UTF-8 at each call, and the interface keeps no copy either. Offsets in the interface count
 * QString's UTF-16 units, not UTF-8 bytes, and a range stops before its end offset.
 */
#include "gui/Edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <limits>

#include "gui/qt/QtBridge.h"

namespace {

// The cast holds because TEdit's constructor takes its widget from MakeLineEdit.
QLineEdit& LineEdit(const TEdit& edit) {
  return *static_cast<QLineEdit*>(WidgetOf(edit));
}

// The edit's text as a reader reads it. Qt's own interface for line edits gives each offset an
// empty run of text attributes, and a reader that splits the line by those runs loses the value's
// last character; here the whole text is one run.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit EditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // Qt reaches the two text interfaces through this call alone. Each cast must name its base,
  // since the bases lie at different addresses in the object and a void pointer can't be adjusted
  // later.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(kind);
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value && !Edit()->isReadOnly()) {
      Edit()->setText(text);
      return;
    }
    QAccessibleWidget::setText(kind, text);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Edit()->isReadOnly();
    state.readOnly = Edit()->isReadOnly();
    state.selectableText = true;
    return state;
  }

  // Text.
  QString text(int startOffset, int endOffset) const override {
    const QString text = Edit()->text();
    // A start at the very end passes and gives an empty string, and an end beyond the text is cut
    // by mid: in "abcd", 2 to 9 gives "cd".
    if (startOffset < 0 || endOffset < startOffset || startOffset > text.size()) return {};
    return text.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = Edit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(Edit()->selectedText().size());
  }
  // A line edit holds one selection, so adding one replaces the last.
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int index) override {
    if (index == 0) Edit()->deselect();
  }
  void setSelection(int, int startOffset, int endOffset) override {
    // Qt takes a length, not an end: 2 to 5 becomes start 2, length 3.
    Edit()->setSelection(startOffset, endOffset - startOffset);
  }

  QRect characterRect(int offset) const override {
    const QString text = Edit()->text();
    // The position after the last character holds no character, so it has no rectangle.
    if (offset < 0 || offset >= text.size()) return {};
    const QFontMetrics metrics(Edit()->font());
    const QRect area = TextArea();
    const int left = area.left() + metrics.horizontalAdvance(text.left(offset));
    const QRect local(left, area.top(), metrics.horizontalAdvance(text.at(offset)), area.height());
    // Readers work in screen coordinates; only the corner needs mapping, as the size stays the
    // same.
    return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  // The line edit keeps its cursor in view, so moving the cursor is what scrolls the text.
  void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }

  // Editable text.
  void deleteText(int startOffset, int endOffset) override {
    replaceText(startOffset, endOffset, {});
  }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Deleting and inserting come here too, as an empty text or an empty range. A range past the end
  // is refused, not cut as in text(): in "abcd", putting "X" over 1 to 3 gives "aXd", while 3 to 6
  // changes nothing.
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (Edit()->isReadOnly()) return;
    QString now = Edit()->text();
    if (startOffset < 0 || endOffset < startOffset || endOffset > now.size()) return;
    // Setting the whole text also drops the selection and the undo history, and puts the cursor at
    // the end.
    Edit()->setText(now.replace(startOffset, endOffset - startOffset, text));
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  // The style's rectangle leaves out the frame; the edit's own text margins come off after it.
  QRect TextArea() const {
    QStyleOptionFrame option;
    option.initFrom(Edit());
    const QRect area =
        Edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Edit());
    return area.marginsRemoved(Edit()->textMargins());
  }
};

// The interface is registered for the edit as it is made, before a reader can ask: for a class it
// knows, as QLineEdit, Qt asks its own factory before any installed after it.
QLineEdit* MakeLineEdit(TForm& owner) {
  auto* edit = new QLineEdit(WindowOf(owner));
  // Qt's default limit of 32767 characters would cut longer texts.
  edit->setMaxLength(std::numeric_limits<int>::max());
  // Tab is handled by the form through NextInTabOrder. A policy other than NoFocus also marks the
  // edit as a control that labels and images are stacked beneath.
  edit->setFocusPolicy(Qt::ClickFocus);
  // Qt takes ownership of the interface and deletes it along with the edit.
  QAccessible::registerAccessibleInterface(new EditAccessible(edit));
  return edit;
}

}  // namespace

TEdit::TEdit(TForm& owner) : TControl(owner, std::make_unique<Impl>(MakeLineEdit(owner))) {}

std::string TEdit::Text() const {
  return FromQString(LineEdit(*this).text());
}

void TEdit::SetText(const std::string& text) {
  LineEdit(*this).setText(ToQString(text));
}

// Read-only stops the user's typing and the reader's changes; SetText still works.
void TEdit::SetReadOnly(bool readOnly) {
  LineEdit(*this).setReadOnly(readOnly);
}
