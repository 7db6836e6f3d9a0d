#pragma once
// What every vexahost command shares: its options described once (the parser and the help
// come from the same table), numbers read the same way whatever the process locale, and
// failures reported in one line with the exit status that goes with them.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexahost {

using Args = std::vector<std::string>;

// Exit statuses: done; the command failed (a file, the plug-in); the command line or a value
// on it was refused.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

// A failure reported in one line (exit status 1).
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument or value the command refuses, reported in one line (exit status 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole decimal number from `lo` to `hi`: digits with an optional leading '-', nothing else.
bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out);
bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int32_t& out);
// A finite decimal number (C locale), the whole text.
bool ParseNumber(const std::string& text, double& out);
// "ID=VALUE": a decimal id and a finite number.
bool ParseIdValue(const std::string& text, int32_t& id, double& value);
// "MAJOR.MINOR", digits only on both sides.
bool ParseVersion(const std::string& text, int& major, int& minor);
// Numbers printed the same whatever the process locale.
std::string FormatNumber(double value);
// The shortest text that reads back as exactly `value`: for bounds a user types back.
std::string FormatExact(double value);

// A command's arguments: positionals in order, options with a value, flags. Each is
// declared with its help text; Parse and Help read the same declarations. `--help` (or -h)
// anywhere asks for the help.
class CommandLine {
 public:
  using Take = std::function<void(const std::string&)>;

  // `name`: "render" or "preset save"; `about`: what the command does, in a paragraph.
  CommandLine(std::string name, std::string about);

  // A required positional argument.
  CommandLine& Positional(std::string name, std::string help, std::string& out);
  // An option with a value; `take` throws UsageError for a bad one. Repeatable options
  // collect in `take`; others may still be given twice (the last counts).
  CommandLine& Option(std::string name, std::string value, std::string help, Take take);
  // An option that must be given (the usage line shows it).
  CommandLine& Required(std::string name, std::string value, std::string help, Take take);
  // An option without a value.
  CommandLine& Flag(std::string name, std::string help, std::function<void()> take);
  // Text after the options (what a file format holds, what the output says) and one example.
  CommandLine& Notes(std::string text);
  CommandLine& Example(std::string text);

  // Throws UsageError (pointing to the help). False when the help was asked for: it went to
  // stdout.
  bool Parse(const Args& args);
  // The usage line alone and the whole help.
  std::string Usage() const;
  std::string Help() const;
  const std::string& Name() const { return fName; }

 private:
  struct Entry {
    std::string name, value, help;
    Take take;
    std::function<void()> flag;
    bool required = false;
  };
  struct Slot {
    std::string name, help;
    std::string* out;
  };
  const Entry* Find(const std::string& name) const;
  void ParseArguments(const Args& args);

  std::string fName, fAbout, fNotes, fExample;
  std::vector<Slot> fPositionals;
  std::vector<Entry> fOptions;
};

// Runs a command's body and turns its failures into one line on stderr, prefixed with
// "vexahost NAME: ": a UsageError or a plug-in that cannot be loaded answers 2, any other
// failure 1. A command that also rejects a value after parsing throws UsageError too.
int RunCommand(const std::string& name, const std::function<int()>& body);

// Paragraph text wrapped to `width` columns, each line indented by `indent` spaces.
std::string Wrap(const std::string& text, size_t indent, size_t width);

}  // namespace vexahost
