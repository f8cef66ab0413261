#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "questions/QuestionSet.h"
#include "questions/painter/TextPage.h"

namespace {

// Items of one kind set their options one way, two by two or one under another, so that a
// test-taker meets the same page for the same task.
TEST(SampleLayout, SetsTheOptionsOfOneKindOfItemAlike) {
  std::map<std::string, std::map<bool, std::string>> grids;  // kind, grid or list, items
  for (const Question& question : SampleQuestions()) {
    if (OptionText(question, 1).empty()) continue;
    TextPage page;
    page.Number = question.Number;
    for (int option = 1; option <= OptionCount; ++option) {
      page.Options[static_cast<std::size_t>(option - 1)] = OptionText(question, option);
    }
    grids[KindName(question.Kind)][LayOutTextPage(page).OptionGrid] +=
        " " + std::to_string(question.Number);
  }
  ASSERT_FALSE(grids.empty());
  for (const auto& [kind, layouts] : grids) {
    EXPECT_EQ(layouts.size(), 1u) << kind << ": two by two" << layouts.at(true)
                                  << "; one under another" << layouts.at(false);
  }
}

}  // namespace
