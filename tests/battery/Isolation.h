#pragma once
// Runs one row of the battery in a child process, so that a crash, a sanitizer report or a
// hang fails that row alone, with the row and the step it was on named.
#include <functional>
#include <string>
#include <vector>

namespace battery {

// What a row tells the battery, from the child.
class Report {
 public:
  explicit Report(int fd) : fFd(fd) {}
  void Fail(const std::string& message);  // the row fails with this message
  void Info(const std::string& message);  // printed with the results
  void Step(const std::string& what);     // what the row does now (named if it dies there)
  bool Failed() const { return fFailed; }

 private:
  void Send(char kind, const std::string& text);
  int fFd;
  bool fFailed = false;
};

struct RowResult {
  std::vector<std::string> failures, infos;
};

// `where` names product, class, variant and row for the messages of a child that dies.
RowResult RunIsolated(const std::string& where, int timeoutSeconds,
                      const std::function<void(Report&)>& row);

// Runs a program (argv[0] a path), standard output and error to `output`; answers its exit
// status, or 128 + the signal that ended it.
int RunProgram(const std::vector<std::string>& argv, const std::string& output);

}  // namespace battery
