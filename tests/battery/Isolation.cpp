#include "Isolation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace battery {

void Report::Send(char kind, const std::string& text) {
  std::string line(1, kind);
  line += ' ';
  for (char c : text) line += c == '\n' ? '|' : c;
  line += '\n';
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = ::write(fFd, line.data() + done, line.size() - done);
    if (n <= 0) return;
    done += size_t(n);
  }
}

void Report::Fail(const std::string& message) {
  fFailed = true;
  Send('F', message);
}
void Report::Info(const std::string& message) { Send('I', message); }
void Report::Step(const std::string& what) { Send('@', what); }

RowResult RunIsolated(const std::string& where, int timeoutSeconds,
                      const std::function<void(Report&)>& row) {
  RowResult result;
  int fds[2];
  if (pipe(fds) != 0) {
    result.failures.push_back(where + ": cannot make a pipe");
    return result;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    result.failures.push_back(where + ": cannot fork");
    return result;
  }
  if (child == 0) {
    ::close(fds[0]);
    Report report(fds[1]);
    try {
      row(report);
    } catch (const std::exception& e) {
      report.Fail(where + ": " + e.what());
    } catch (...) {
      report.Fail(where + ": an exception");
    }
    std::fflush(nullptr);
    _exit(0);
  }
  ::close(fds[1]);
  std::string pending, step = "starting";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool hung = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      hung = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, int(std::min<long long>(left, 1000))) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, size_t(n));
    for (size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, eol);
      pending.erase(0, eol + 1);
      if (line.size() < 2) continue;
      const std::string text = line.substr(2);
      if (line[0] == 'F') result.failures.push_back(text);
      if (line[0] == 'I') result.infos.push_back(text);
      if (line[0] == '@') step = text;
    }
  }
  ::close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (hung) {
    result.failures.push_back(where + ": hung (no end after " + std::to_string(timeoutSeconds) +
                              " s) during: " + step);
  } else if (WIFSIGNALED(status)) {
    result.failures.push_back(where + ": crashed (signal " + std::to_string(WTERMSIG(status)) +
                              ", " + strsignal(WTERMSIG(status)) + ") during: " + step);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    result.failures.push_back(where + ": ended with status " + std::to_string(WEXITSTATUS(status)) +
                              " (a sanitizer's report above) during: " + step);
  }
  return result;
}

int RunProgram(const std::vector<std::string>& argv, const std::string& output) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace battery
