#pragma once

#include <functional>
#include <string>

#include "gui/Graphics.h"

class Picture;
class QFont;
class QImage;
class QPushButton;
class QString;
class QWidget;

// Conversions at the Qt boundary; everything outside gui/ holds UTF-8 std::string.
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

// The installed face that stands in for a designed family, at the size the designed face renders.
QFont MakeQFont(const TFont& font);
void ApplyFontColor(QWidget& widget, TColor color);

// Labels and image boxes are painted on the form itself, beneath every button and edit, whatever
// the order they were created in.
void StackUnderWindowedControls(QWidget& graphic);

// The stored part of the picture as RGB; a null image for an empty picture.
QImage MakeQImage(const Picture& picture);

// A push button that is never a default button and takes the focus only when clicked; a click
// runs the handler as it stands at that moment, through the boundary below.
QPushButton* MakePushButton(QWidget& parent, const std::function<void()>& onClick);

// Runs a handler where an event enters our code: through the application's error boundary, or,
// with no application object, catching everything so that nothing unwinds through Qt.
void RunAtBoundary(const std::function<void()>& handler);
