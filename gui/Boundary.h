#pragma once

#include <functional>

// Runs a handler where an event enters our code from the platform: through the application's
// error boundary, or, with no application object, catching everything so that nothing unwinds
// through the platform's frames.
void RunAtBoundary(const std::function<void()>& handler);
