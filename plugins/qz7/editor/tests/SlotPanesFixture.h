#pragma once
// What the slot, effect-order and arpeggiator tests share: rectangles, menu labels, host
// edits of the properties and the host's record of a pane's edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanesFixture.h"

namespace qz7::test {

inline std::vector<std::string> Labels(const Menu& menu) {
  std::vector<std::string> out;
  for (int i = 0; i < menu.Count(); ++i) out.push_back(Narrow(menu.GetItem(i)->GetLabel()));
  return out;
}

class SlotPanesBase : public PanesTest {
 protected:
  // What the host was told since the last call: one edit of `id` (begin ... end) when
  // `changed`, nothing otherwise.
  static void ExpectEdits(int32_t id, bool changed) {
    const auto edits = vexahost::HostModel::Get().RampEdits();
    vexahost::HostModel::Get().ClearRampEdits();
    if (!changed) {
      EXPECT_TRUE(edits.empty());
      return;
    }
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.front(), "begin " + std::to_string(id));
    EXPECT_EQ(edits.back(), "end " + std::to_string(id));
    for (const auto& e : edits) EXPECT_NE(e.find(std::to_string(id)), std::string::npos) << e;
  }
};

}  // namespace qz7::test
