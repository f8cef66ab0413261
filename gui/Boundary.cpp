/*
 * Hands handlers to the application's error boundary when one exists; otherwise prints what they
 * throw to stderr and returns normally. An empty handler does nothing.
 */
#include "gui/Boundary.h"

#include <cstdio>
#include <exception>

#include "gui/Application.h"

void RunAtBoundary(const std::function<void()>& handler) {
  if (!handler) return;
  if (Application != nullptr) {
    Application->RunHandler(handler);
    return;
  }
  try {
    handler();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Unhandled error: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Unhandled error\n");
  }
}
