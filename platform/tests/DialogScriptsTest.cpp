#include <gtest/gtest.h>

#include "win/DialogScripts.h"

namespace {

TEST(DialogScripts, EachDialogTakesItsOwnScriptsOldestFirst) {
  win::ResetDialogScripts();
  win::QueueDialogScript(115, {{win::IDOK}});
  win::QueueDialogScript(101, {{1011, 1009}});
  win::QueueDialogScript(115, {{win::IDCANCEL}});
  win::DialogScript script;
  EXPECT_FALSE(win::TakeDialogScript(114, script));
  ASSERT_TRUE(win::TakeDialogScript(115, script));
  EXPECT_EQ(std::vector<int>{win::IDOK}, script.presses);
  ASSERT_TRUE(win::TakeDialogScript(115, script));
  EXPECT_EQ(std::vector<int>{win::IDCANCEL}, script.presses);
  EXPECT_FALSE(win::TakeDialogScript(115, script));
  win::ResetDialogScripts();
  EXPECT_FALSE(win::TakeDialogScript(101, script));
}

}  // namespace
