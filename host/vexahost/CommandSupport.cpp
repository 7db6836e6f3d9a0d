#include "CommandSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "PluginLibrary.h"

namespace vexahost {

namespace {

constexpr size_t kHelpWidth = 96;
constexpr size_t kOptionColumn = 26;

}  // namespace

bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  int64_t v = 0;
  auto [last, error] = std::from_chars(p, end, v);
  if (text.empty() || error != std::errc() || last != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int32_t& out) {
  int64_t v = 0;
  if (!ParseInt(text, std::max<int64_t>(lo, INT32_MIN), std::min<int64_t>(hi, INT32_MAX), v))
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  if (p != end && *p == '+') {
    ++p;  // from_chars takes no plus sign; a sign after it is no number
    if (p != end && (*p == '-' || *p == '+')) return false;
  }
  if (p == end) return false;
  double v = 0.0;
  auto [last, error] = std::from_chars(p, end, v);
  if (error != std::errc() || last != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseIdValue(const std::string& text, int32_t& id, double& value) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  int32_t i = 0;
  double v = 0.0;
  if (!ParseInt(text.substr(0, eq), INT32_MIN, INT32_MAX, i) ||
      !ParseNumber(text.substr(eq + 1), v))
    return false;
  id = i;
  value = v;
  return true;
}

bool ParseVersion(const std::string& text, int& major, int& minor) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return false;
  const std::string a = text.substr(0, dot), b = text.substr(dot + 1);
  int32_t x = 0, y = 0;
  if (a.empty() || b.empty() || a[0] == '-' || b[0] == '-' || !ParseInt(a, 0, INT32_MAX, x) ||
      !ParseInt(b, 0, INT32_MAX, y))
    return false;
  major = x;
  minor = y;
  return true;
}

std::string FormatNumber(double value) {
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string FormatExact(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Wrap(const std::string& text, size_t indent, size_t width) {
  std::string out;
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  // Lines are kept as they are given (a table keeps its columns); a line longer than the width
  // is folded at spaces, its continuation indented to its second column when it has one
  // ("  move X Y   the mouse ..."), else to its own indent.
  while (std::getline(lines, line)) {
    if (!first) out += '\n';
    first = false;
    const size_t lead = line.find_first_not_of(' ');
    if (lead == std::string::npos) continue;
    size_t hang = lead;
    if (const size_t gap = line.find("  ", lead); gap != std::string::npos) {
      const size_t column = line.find_first_not_of(' ', gap);
      if (column != std::string::npos && column + 20 < width) hang = column;
    }
    std::string rest = line;
    while (indent + rest.size() > width) {
      size_t cut = rest.rfind(' ', width - indent);
      if (cut == std::string::npos || cut <= hang) cut = rest.find(' ', hang + 1);
      if (cut == std::string::npos) break;
      out += std::string(indent, ' ') + rest.substr(0, cut) + '\n';
      const size_t next = rest.find_first_not_of(' ', cut);
      rest = std::string(hang, ' ') + (next == std::string::npos ? "" : rest.substr(next));
    }
    out += std::string(indent, ' ') + rest;
  }
  return out;
}

CommandLine::CommandLine(std::string name, std::string about)
    : fName(std::move(name)), fAbout(std::move(about)) {}

CommandLine& CommandLine::Positional(std::string name, std::string help, std::string& out) {
  fPositionals.push_back({std::move(name), std::move(help), &out});
  return *this;
}

CommandLine& CommandLine::Option(std::string name, std::string value, std::string help, Take take) {
  fOptions.push_back({std::move(name), std::move(value), std::move(help), std::move(take), {}});
  return *this;
}

CommandLine& CommandLine::Required(std::string name, std::string value, std::string help,
                                   Take take) {
  Option(std::move(name), std::move(value), std::move(help), std::move(take));
  fOptions.back().required = true;
  return *this;
}

CommandLine& CommandLine::Flag(std::string name, std::string help, std::function<void()> take) {
  fOptions.push_back({std::move(name), {}, std::move(help), {}, std::move(take)});
  return *this;
}

CommandLine& CommandLine::Notes(std::string text) {
  fNotes = std::move(text);
  return *this;
}

CommandLine& CommandLine::Example(std::string text) {
  fExample = std::move(text);
  return *this;
}

const CommandLine::Entry* CommandLine::Find(const std::string& name) const {
  for (const Entry& e : fOptions)
    if (e.name == name) return &e;
  return nullptr;
}

bool CommandLine::Parse(const Args& args) {
  for (const std::string& a : args) {
    if (a == "--") break;  // what follows is a file name, even "--help"
    if (a == "--help" || a == "-h") {
      std::fputs(Help().c_str(), stdout);
      return false;
    }
  }
  try {
    ParseArguments(args);
  } catch (const UsageError& e) {
    throw UsageError(std::string(e.what()) + " (see vexahost " + fName + " --help for its usage)");
  }
  return true;
}

void CommandLine::ParseArguments(const Args& args) {
  size_t positional = 0;
  std::vector<const Entry*> given;
  bool optionsEnded = false;  // after "--" a name that starts with '-' is a file's
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--" && !optionsEnded) {
      optionsEnded = true;
    } else if (a.size() > 1 && a[0] == '-' && !optionsEnded) {
      const Entry* e = Find(a);
      if (!e) throw UsageError("unknown option '" + a + "'");
      given.push_back(e);
      if (e->flag) {
        e->flag();
        continue;
      }
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value (" + e->value + ")");
      e->take(args[++i]);
    } else if (positional < fPositionals.size()) {
      *fPositionals[positional++].out = a;
    } else {
      throw UsageError("unexpected argument '" + a + "'");
    }
  }
  if (positional < fPositionals.size())
    throw UsageError(fPositionals[positional].name + " is missing");
  for (const Entry& e : fOptions)
    if (e.required && std::find(given.begin(), given.end(), &e) == given.end())
      throw UsageError(e.name + " " + e.value + " is needed");
}

std::string CommandLine::Usage() const {
  std::string usage = "vexahost " + fName;
  for (const Slot& p : fPositionals) usage += " " + p.name;
  for (const Entry& e : fOptions)
    if (e.required) usage += " " + e.name + " " + e.value;
  if (!fOptions.empty()) usage += " [options]";
  return usage;
}

std::string CommandLine::Help() const {
  std::string help = "usage: " + Usage() + "\n\n" + Wrap(fAbout, 0, kHelpWidth) + "\n\n";
  auto row = [&](const std::string& left, const std::string& text) {
    std::string line = "  " + left;
    const std::string body = Wrap(text, kOptionColumn, kHelpWidth);
    if (line.size() + 1 < kOptionColumn) {
      line.resize(kOptionColumn, ' ');
      help += line + body.substr(kOptionColumn) + "\n";
    } else {
      help += line + "\n" + body + "\n";
    }
  };
  for (const Slot& p : fPositionals) row(p.name, p.help);
  for (const Entry& e : fOptions) row(e.value.empty() ? e.name : e.name + " " + e.value, e.help);
  row("--help", "this text");
  if (!fPositionals.empty())
    row("--", "ends the options: a file whose name starts with '-' follows");
  // Appended piece by piece: GCC 12 misreads "text" + std::string here (-Wrestrict).
  if (!fNotes.empty()) help.append("\n").append(Wrap(fNotes, 0, kHelpWidth)).append("\n");
  if (!fExample.empty()) help.append("\nexample:\n").append(Wrap(fExample, 2, 1000)).append("\n");
  return help;
}

int RunCommand(const std::string& name, const std::function<int()>& body) {
  try {
    return body();
  } catch (const UsageError& e) {
    std::fprintf(stderr, "vexahost %s: %s\n", name.c_str(), e.what());
    return kExitRefused;
  } catch (const LoadError& e) {
    std::fprintf(stderr, "vexahost %s: %s\n", name.c_str(), e.what());
    return kExitRefused;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexahost %s: %s\n", name.c_str(), e.what());
    return kExitFailed;
  }
}

}  // namespace vexahost
