// Stands in for the examiner program where a test needs an exit it chooses: records its
// arguments, environment token and open descriptors in the file FAKE_EXAMINER_REPORT, writes
// FAKE_EXAMINER_OUTPUT to standard output, with FAKE_EXAMINER_WRITE set leaves both result
// objects (as the examiner names them) holding "class" and "list" (or the bytes that
// FAKE_EXAMINER_LIST gives in hexadecimal), then ends as FAKE_EXAMINER_EXIT says: a number is
// the exit code, "signal" a fault.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Validation/ResultObjects.h"

int main(int argc, char** argv) {
  if (const char* report = std::getenv("FAKE_EXAMINER_REPORT")) {
    if (FILE* file = std::fopen(report, "w")) {
      for (int i = 1; i < argc; ++i) std::fprintf(file, "arg %s\n", argv[i]);
      std::fprintf(file, "token %s\n", bridge::RunTokenFromEnvironment().c_str());
      char stdinTarget[256] = {};
      if (readlink("/proc/self/fd/0", stdinTarget, sizeof stdinTarget - 1) > 0)
        std::fprintf(file, "stdin %s\n", stdinTarget);
      const int own = fileno(file);
      if (DIR* fds = opendir("/proc/self/fd")) {
        const int listing = dirfd(fds);
        while (dirent* entry = readdir(fds)) {
          if (entry->d_name[0] == '.') continue;
          const int fd = std::atoi(entry->d_name);
          if (fd != own && fd != listing) std::fprintf(file, "fd %d\n", fd);
        }
        closedir(fds);
      }
      std::fclose(file);
    }
  }
  if (std::getenv("FAKE_EXAMINER_WRITE") && argc >= 4) {
    ClassID id{};
    TextToClassID(argv[3], id);
    const bridge::ResultObjectNames names =
        bridge::MakeResultObjectNames(argv[2], id, bridge::RunTokenFromEnvironment());
    bridge::WriteSharedMemoryObject(names.fClassMemoryName, "class", 5);
    std::string list = "list";
    if (const char* hex = std::getenv("FAKE_EXAMINER_LIST")) {
      list.clear();
      for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        list.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    }
    bridge::WriteSharedMemoryObject(names.fIDListMemoryName, list.data(), list.size());
  }
  if (const char* output = std::getenv("FAKE_EXAMINER_OUTPUT")) {
    std::fputs(output, stdout);
    std::fflush(stdout);
  }
  const char* exit = std::getenv("FAKE_EXAMINER_EXIT");
  if (exit && std::strcmp(exit, "signal") == 0) raise(SIGKILL);
  _exit(exit ? std::atoi(exit) : 1);
}
