// vexahost's reading of numbers and command lines: what passes and what is refused.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>

#include "CommandSupport.h"

using namespace vexahost;

namespace {

// A decimal comma locale, when the machine has one: numbers must not follow it.
struct CommaLocale {
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
      if (std::setlocale(LC_NUMERIC, name)) break;
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
};

}  // namespace

TEST(CommandNumbers, FiniteDecimalNumbersOnly) {
  CommaLocale comma;
  struct Row {
    const char* text;
    std::optional<double> value;
  } rows[] = {
      {"0.5", 0.5},  {"-3", -3.0}, {"+2", 2.0}, {"1e3", 1000.0}, {"1e300", 1e300},
      {".25", 0.25}, {"nan", {}},  {"NaN", {}}, {"inf", {}},     {"-inf", {}},
      {"1e400", {}}, {"0x10", {}}, {"1,5", {}}, {"", {}},        {" 1", {}},
      {"1 ", {}},    {"+-1", {}},  {"++1", {}}, {"1.5.2", {}},   {"e3", {}},
  };
  for (const Row& r : rows) {
    double v = -7.0;
    EXPECT_EQ(r.value.has_value(), ParseNumber(r.text, v)) << r.text;
    if (r.value) {
      EXPECT_EQ(*r.value, v) << r.text;
    }
  }
}

TEST(CommandNumbers, WholeNumbersWithinBounds) {
  struct Row {
    const char* text;
    int64_t lo, hi;
    std::optional<int32_t> value;
  } rows[] = {
      {"0", 0, 10, 0},
      {"10", 0, 10, 10},
      {"11", 0, 10, {}},
      {"-1", 0, 10, {}},
      {"-2147483648", INT32_MIN, INT32_MAX, INT32_MIN},
      {"2147483648", INT32_MIN, INT32_MAX, {}},  // past int32 even when the bounds are wider
      {"99999999999999999999", INT64_MIN, INT64_MAX, {}},
      {"+1", 0, 10, {}},
      {"1.0", 0, 10, {}},
      {"07", 0, 10, 7},
      {"", 0, 10, {}},
      {"3x", 0, 10, {}},
  };
  for (const Row& r : rows) {
    int32_t v = -7;
    EXPECT_EQ(r.value.has_value(), ParseInt(r.text, r.lo, r.hi, v)) << r.text;
    if (r.value) {
      EXPECT_EQ(*r.value, v) << r.text;
    }
  }
}

TEST(CommandNumbers, IdValuePairsAndVersions) {
  int32_t id = 0;
  double value = 0;
  EXPECT_TRUE(ParseIdValue("32766=1", id, value));
  EXPECT_EQ(32766, id);
  EXPECT_EQ(1.0, value);
  for (const char* bad : {"1=nan", "1=", "=1", "1", "x=1", "1=2=3", "4294967296=1", "1=inf"})
    EXPECT_FALSE(ParseIdValue(bad, id, value)) << bad;
  int major = 0, minor = 0;
  EXPECT_TRUE(ParseVersion("8.0", major, minor));
  EXPECT_EQ(8, major);
  for (const char* bad : {"8", "8.", ".0", "-8.0", "8.-1", "8.0.1", "99999999999.0", "8.0 "})
    EXPECT_FALSE(ParseVersion(bad, major, minor)) << bad;
  EXPECT_EQ("0.1", FormatNumber(0.1));
  EXPECT_EQ("-2.5", FormatNumber(-2.5));
  EXPECT_EQ("1e+300", FormatNumber(1e300));
}

TEST(CommandLines, OptionsPositionalsAndWhatIsRefused) {
  struct Parsed {
    std::string plugin, out, mode;
    bool flag = false;
    std::vector<std::string> sets;
  };
  auto parse = [](const Args& args, Parsed& p) {
    CommandLine line("test", "A command for the test.");
    line.Positional("PLUGIN.so", "the plug-in", p.plugin)
        .Required("--out", "FILE", "where it goes", [&p](const std::string& v) { p.out = v; })
        .Option("--mode", "M", "a mode",
                [&p](const std::string& v) {
                  if (v != "a" && v != "b") throw UsageError("bad mode '" + v + "'");
                  p.mode = v;
                })
        .Option("--set", "X", "repeatable", [&p](const std::string& v) { p.sets.push_back(v); })
        .Flag("--flag", "a flag", [&p] { p.flag = true; });
    return line.Parse(args);
  };
  Parsed p;
  EXPECT_TRUE(
      parse({"x.so", "--set", "1", "--out", "o", "--flag", "--set", "-2", "--mode", "b"}, p));
  EXPECT_EQ("x.so", p.plugin);
  EXPECT_EQ("o", p.out);
  EXPECT_EQ("b", p.mode);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ((std::vector<std::string>{"1", "-2"}), p.sets);

  // After "--" a name that starts with '-' is a file's, "--help" and a second "--" too.
  struct Named {
    Args args;
    const char* plugin;
  } named[] = {
      {{"--out", "o", "--", "-x.so"}, "-x.so"},
      {{"--out", "o", "--", "--help"}, "--help"},
      {{"--out", "o", "--", "--"}, "--"},
      {{"--", "-h"}, nullptr},  // --out is still needed
  };
  for (const Named& n : named) {
    Parsed q;
    if (!n.plugin) {
      EXPECT_THROW(parse(n.args, q), UsageError);
      continue;
    }
    EXPECT_TRUE(parse(n.args, q)) << n.plugin;
    EXPECT_EQ(n.plugin, q.plugin);
  }

  struct Refused {
    Args args;
    const char* message;
  } refused[] = {
      {{"--out", "o"}, "PLUGIN.so is missing (see vexahost test --help for its usage)"},
      {{"x.so"}, "--out FILE is needed (see vexahost test --help for its usage)"},
      {{"x.so", "--out"}, "--out needs a value (FILE) (see vexahost test --help for its usage)"},
      {{"x.so", "--out", "o", "--other"},
       "unknown option '--other' (see vexahost test --help for its usage)"},
      {{"x.so", "y.so", "--out", "o"},
       "unexpected argument 'y.so' (see vexahost test --help for its usage)"},
      {{"--out", "o", "-x.so"}, "unknown option '-x.so' (see vexahost test --help for its usage)"},
      {{"--out", "o", "--", "x.so", "--flag"},
       "unexpected argument '--flag' (see vexahost test --help for its usage)"},
      {{"x.so", "--out", "o", "--mode", "c"},
       "bad mode 'c' (see vexahost test --help for its usage)"},
  };
  for (const Refused& r : refused) {
    Parsed q;
    try {
      parse(r.args, q);
      ADD_FAILURE() << r.message;
    } catch (const UsageError& e) {
      EXPECT_STREQ(r.message, e.what());
    }
  }
  // --help wins wherever it stands, even on a line that would be refused.
  testing::internal::CaptureStdout();
  Parsed q;
  EXPECT_FALSE(parse({"--other", "--help"}, q));
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(0u, help.find("usage: vexahost test PLUGIN.so --out FILE [options]\n"));
  EXPECT_NE(std::string::npos, help.find("  --mode M                a mode\n"));
}

TEST(CommandLines, HelpTextFoldsLongLinesAndKeepsColumns) {
  const std::string table =
      "  move X Y   the mouse to (X, Y), where the window's pixels are counted";
  EXPECT_EQ(
      "  move X Y   the mouse to (X, Y), where the\n"
      "             window's pixels are counted",
      Wrap(table, 0, 44));
  EXPECT_EQ("    short line", Wrap("short line", 4, 80));
  EXPECT_EQ("one two\nthree", Wrap("one two three", 0, 8));
}
