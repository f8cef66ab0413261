// What the program's start-up loads, in a program of its own that carries the program's manifest
// (common controls 6), so that the system's control classes come from where they do for it.
#include <gtest/gtest.h>

#include "forms/MainUnit.h"
#include "forms/RegistrUnit.h"
#include "gui/Application.h"
#include "gui/testing/TestInput.h"
#include "gui/win32/Win32Bridge.h"

namespace {

int argc = 1;
char programName[] = "iqtest";
char* argv[] = {programName, nullptr};

bool Loaded(const wchar_t* module) {
  return GetModuleHandleW(module) != nullptr;
}

// The common controls take 10 ms and more to start under Wine: the main window's buttons do
// without them, and only the first window with an edit loads them.
TEST(StartUp, TheMainWindowShowsWithoutTheCommonControls) {
  TApplication application(argc, argv);
  application.Initialize();
  CreateForms(application);
  ASSERT_TRUE(TestInput::ShowAndActivate(*Form1));
  TestInput::Wait(100);
  EXPECT_FALSE(Loaded(L"comctl32.dll"));
  // The manifest is in effect: an edit of the common controls' own loads them.
  ASSERT_TRUE(TestInput::ShowAndActivate(*Form3));
  EXPECT_TRUE(Loaded(L"comctl32.dll"));
}

}  // namespace
