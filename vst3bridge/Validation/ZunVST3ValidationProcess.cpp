#include "Validation/ZunVST3ValidationProcess.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/HostReports.h"
#include "shell/VexaStream.h"

extern char** environ;

namespace {

class ScopedCriticalSection {
 public:
  explicit ScopedCriticalSection(CriticalSectionHolder* section) : fSection(section) {
    fSection->Enter();
  }
  ~ScopedCriticalSection() { fSection->Leave(); }
  ScopedCriticalSection(const ScopedCriticalSection&) = delete;
  ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

 private:
  CriticalSectionHolder* fSection;
};

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The caller's environment with the run's token in place of any it had.
std::vector<std::string> ExaminerEnvironment(const std::string& token) {
  const std::string prefix = std::string(bridge::kRunTokenVariable) + "=";
  std::vector<std::string> env;
  for (char** entry = environ; entry && *entry; ++entry)
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) env.emplace_back(*entry);
  env.push_back(prefix + token);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string ZunVST3ValidationProcess::GetExaminerPath(void* bundleModule) {
  link_map* map = nullptr;
  if (!bundleModule || dlinfo(bundleModule, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
    return {};
  const std::string library = map->l_name;
  const size_t slash = library.rfind('/');
  if (slash == std::string::npos) return {};
  return library.substr(0, slash + 1) + kExaminerName;
}

int32_t ZunVST3ValidationProcess::StateFromExitCode(int exitCode) {
  switch (exitCode) {
    case 0: return kClassList;
    case 1: return kPassed;
    case 2: return kNotFound;
    case 3: return kFailed;
    case 4: return kIncompatible;
    case 5: return kHostFormatExists;
    default: return kCrashed;
  }
}

ZunVST3ValidationProcess::ZunVST3ValidationProcess(void* bundleModule, const VST_Class_Spec& spec)
    : ZunVST3ValidationProcess(GetExaminerPath(bundleModule), spec) {}

ZunVST3ValidationProcess::ZunVST3ValidationProcess(const std::string& examinerPath,
                                                   const VST_Class_Spec& spec)
    : fLock(CriticalSectionHolder::Create()),
      fClassStream(VexaStream::CreateInMemory()),
      fIDListStream(VexaStream::CreateInMemory()) {
  fToken = bridge::NewRunToken();
  fNames = bridge::MakeResultObjectNames(spec.fInfo.fPath, spec.fClassID, fToken);
  bridge::RemoveSharedMemory(fNames.fClassMemoryName);
  bridge::RemoveSharedMemory(fNames.fIDListMemoryName);
  // What runs of this module that ended with their host left behind.
  const bridge::ResultObjectNames plain =
      bridge::MakeResultObjectNames(spec.fInfo.fPath, spec.fClassID, "");
  bridge::RemoveSharedMemory(plain.fClassMemoryName);
  bridge::RemoveSharedMemory(plain.fIDListMemoryName);
  bridge::RemoveStaleResultObjects(plain);
  Start(examinerPath, spec);
}

void ZunVST3ValidationProcess::Start(const std::string& examiner, const VST_Class_Spec& spec) {
  // Without a module path the examiner would print its help, which ends as a pass.
  if (spec.fInfo.fPath.empty()) return;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    bridge::ReportDebug("ZunVST3ValidationProcess", "couldn't make pipe");
    return;
  }
  int wake[2];
  if (pipe2(wake, O_CLOEXEC) != 0) {
    close(output[0]);
    close(output[1]);
    bridge::ReportDebug("ZunVST3ValidationProcess", "couldn't set pipe info");
    return;
  }
  fReadEnd = output[0];
  int writeEnd = output[1];
  fWakeRead = wake[0];
  fWakeWrite = wake[1];

  // A relative path that begins with a dash would be read as an option.
  const std::string& path = spec.fInfo.fPath;
  std::vector<std::string> arguments{examiner, "-ipcinfo",
                                     !path.empty() && path[0] == '-' ? "./" + path : path,
                                     ClassIDToText(spec.fClassID)};
  std::vector<std::string> environment = ExaminerEnvironment(fToken);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, 1);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = -1;
  const int spawned = examiner.empty() ? ENOENT
                                       : posix_spawn(&child, examiner.c_str(), &actions, nullptr,
                                                     argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Only the examiner holds the write end now, so its end (and that of anything it started)
  // shows as the end of the pipe.
  close(writeEnd);
  if (spawned != 0) return;

  fProcess = child;
  fState = kRunning;
  {
    ScopedCriticalSection lock(fLock);
    fKeepReading = true;
    fReaderActive = true;
  }
  if (fReader.Start(&ReaderThreadMain, this) != 0) {  // reported by the starter
    ScopedCriticalSection lock(fLock);
    fKeepReading = false;
    fReaderActive = false;
  }
}

uint32_t ZunVST3ValidationProcess::ReaderThreadMain(void* argument) {
  auto* self = static_cast<ZunVST3ValidationProcess*>(argument);
  char buffer[501];
  buffer[500] = 6;
  for (;;) {
    {
      ScopedCriticalSection lock(self->fLock);
      if (!self->fKeepReading) break;
    }
    pollfd fds[2] = {{self->fReadEnd, POLLIN, 0}, {self->fWakeRead, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents) continue;  // the flags say what to do
    if (!fds[0].revents) continue;
    const ssize_t got = read(self->fReadEnd, buffer, 499);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;  // the examiner and everything it started have let go of the pipe
    if (buffer[500] != 6) bridge::ReportAssert("buffer[500] == 6");
    buffer[got] = 0;
    ScopedCriticalSection lock(self->fLock);
    self->AppendOutput(buffer, std::strlen(buffer));
  }
  ScopedCriticalSection lock(self->fLock);
  self->fReaderActive = false;
  return 0;
}

void ZunVST3ValidationProcess::AppendOutput(const char* bytes, size_t length) {
  fOutput.append(bytes, length);
  if (fOutput.size() <= kOutputLimit) return;
  // Drop whole lines from the front where a line ends in the excess; else the excess alone.
  const size_t excess = fOutput.size() - kOutputLimit;
  const size_t lineEnd = fOutput.find('\n', excess - 1);
  fOutput.erase(0, lineEnd == std::string::npos ? excess : lineEnd + 1);
}

void ZunVST3ValidationProcess::TakeOutputLine() {
  ScopedCriticalSection lock(fLock);
  if (!fFirstLine.empty() || fOutput.empty()) return;
  size_t at = 0;
  while (at < fOutput.size()) {
    const auto lead = static_cast<unsigned char>(fOutput[at]);
    size_t length = 1;
    if (lead >= 0xC0 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3;
    else if (lead >= 0xF0 && lead <= 0xF7)
      length = 4;
    else if (lead >= 0xF8 && lead <= 0xFB)
      length = 5;
    else if (lead >= 0xFC)
      length = 6;
    if (at + length > fOutput.size()) return;  // the rest of the character is still to come
    if (length == 1 && lead == '\n') {
      const std::string line = fOutput.substr(0, at);
      fFirstLine = line.substr(0, line.find('\0'));
      fOutput.erase(0, at + 1);
      return;
    }
    at += length;
  }
}

std::string ZunVST3ValidationProcess::FirstLine() {
  ScopedCriticalSection lock(fLock);
  return fFirstLine;
}

void ZunVST3ValidationProcess::ClearFirstLine() {
  ScopedCriticalSection lock(fLock);
  fFirstLine.clear();
}

bool ZunVST3ValidationProcess::ReaderActive() {
  ScopedCriticalSection lock(fLock);
  return fReaderActive;
}

size_t ZunVST3ValidationProcess::BufferedOutputSize() {
  ScopedCriticalSection lock(fLock);
  return fOutput.size() + fFirstLine.size();
}

int32_t ZunVST3ValidationProcess::GetState() {
  if (fProcess < 0 || fState != kRunning) return fState;
  int status = 0;
  const pid_t waited = waitpid(fProcess, &status, WNOHANG);
  if (waited == 0) return kRunning;
  fReaped = true;
  if (waited < 0) {
    bridge::ReportAssert("gotExitCode");
    fState = kFailed;
    return fState;
  }
  SetStateFromExit(status);
  return fState;
}

void ZunVST3ValidationProcess::SetStateFromExit(int status) {
  bridge::CopySharedMemoryToStream(*fIDListStream, fNames.fIDListMemoryName);
  fState = WIFEXITED(status) ? StateFromExitCode(WEXITSTATUS(status)) : kCrashed;
  if (fState == kPassed) bridge::CopySharedMemoryToStream(*fClassStream, fNames.fClassMemoryName);
  bridge::RemoveSharedMemory(fNames.fClassMemoryName);
  bridge::RemoveSharedMemory(fNames.fIDListMemoryName);
}

void ZunVST3ValidationProcess::StopReader() {
  {
    ScopedCriticalSection lock(fLock);
    fKeepReading = false;
  }
  if (fWakeWrite >= 0) {
    const char wake = 1;
    while (write(fWakeWrite, &wake, 1) < 0 && errno == EINTR) {
    }
  }
  fReader.Wait();
}

ZunVST3ValidationProcess::~ZunVST3ValidationProcess() {
  StopReader();
  if (fProcess >= 0 && !fReaped) {
    kill(fProcess, SIGKILL);
    while (waitpid(fProcess, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  // A run ended before its results were read leaves nothing behind either.
  bridge::RemoveSharedMemory(fNames.fClassMemoryName);
  bridge::RemoveSharedMemory(fNames.fIDListMemoryName);
  CloseFd(fReadEnd);
  CloseFd(fWakeRead);
  CloseFd(fWakeWrite);
  fClassStream->Release();
  fIDListStream->Release();
  CriticalSectionHolder::Destroy(fLock);
}
