// The readouts' percentages: shown whole and limited to the range, typed text read back as a
// percentage and limited the same way, text without a number refused.
#include <gtest/gtest.h>

#include <cmath>

#include "PercentFormater.h"
#include "core/text/UtfConvert.h"

TEST(BrakkaPercentFormater, ShowsAndReadsPercentagesWithinTheRange) {
  brakka::PercentFormater f;
  f.SetRange(0.0f, 1.0f);
  struct Shown {
    double value;
    const char* text;
  } const shown[] = {{0.5, "50%"},    {1.0, "100%"}, {0.0, "0%"}, {0.004, "0%"},
                     {0.996, "100%"}, {1.7, "100%"}, {-0.2, "0%"}};
  for (const Shown& c : shown) EXPECT_EQ(ToUtf8(f.ValueToText(c.value)), c.text) << c.value;

  struct Typed {
    const char16_t* text;
    float value;
  } const typed[] = {{u"50", 0.5f},  {u"75", 0.75f}, {u"50%", 0.5f}, {u" 12.5", 0.125f},
                     {u"150", 1.0f}, {u"-20", 0.0f}, {u"0", 0.0f}};
  for (const Typed& c : typed) {
    EXPECT_FLOAT_EQ(f.TextToValue(c.text), c.value) << ToUtf8(c.text);
    EXPECT_TRUE(f.IsValidText(c.text)) << ToUtf8(c.text);
  }
  EXPECT_TRUE(std::isnan(f.TextToValue(u"loud")));
  EXPECT_FALSE(f.IsValidText(u"loud"));
}
