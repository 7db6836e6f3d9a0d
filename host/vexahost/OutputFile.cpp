#include "OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "CommandSupport.h"

namespace vexahost {

namespace {

namespace fs = std::filesystem;

// Unfinished files the signal handler removes. A slot is claimed by one OutputFile, filled,
// then armed; the handler reads armed slots only.
struct PendingFile {
  std::atomic<bool> claimed{false};
  std::atomic<bool> armed{false};
  char path[PATH_MAX] = {};
};
constexpr int kPendingSlots = 16;
PendingFile gPending[kPendingSlots];
static_assert(std::atomic<bool>::is_always_lock_free);

int Arm(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kPendingSlots; ++i) {
    bool expected = false;
    if (!gPending[i].claimed.compare_exchange_strong(expected, true)) continue;
    std::memcpy(gPending[i].path, path.c_str(), path.size() + 1);
    gPending[i].armed.store(true, std::memory_order_release);
    return i;
  }
  return -1;  // more unfinished files than slots: these are not removed on a signal
}

void Disarm(int slot) {
  if (slot < 0) return;
  gPending[slot].armed.store(false, std::memory_order_release);
  gPending[slot].claimed.store(false, std::memory_order_release);
}

// Only async-signal-safe calls here.
void OnSignal(int signal) {
  bool removed = false;
  for (PendingFile& p : gPending)
    if (p.armed.load(std::memory_order_acquire)) removed = ::unlink(p.path) == 0 || removed;
  static const char kMessage[] = "\nvexahost: interrupted; the unfinished output was removed\n";
  if (removed) (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  ::raise(signal);  // delivered with the default action once this handler returns
}

// The process's file-creation mask, read without changing it (other threads may be creating
// files meanwhile).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 022;
}

[[noreturn]] void Fail(const std::string& path, const std::string& what, int error) {
  throw CommandError(path + ": " + what + ": " + std::strerror(error));
}

}  // namespace

void RemoveUnfinishedFilesOnSignal() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = OnSignal;
    sigemptyset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);
  }
}

std::string FollowLinks(const std::string& path) {
  fs::path p(path);
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) Fail(path, "cannot follow the link", ec.value());
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  throw CommandError(path + ": too many levels of symbolic links");
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

OutputFile::OutputFile(const std::string& path) : fPath(path), fTarget(FollowLinks(path)) {
  struct stat old;
  bool replacing = false;
  if (::stat(fTarget.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) throw CommandError(path + ": is a folder");
    if (!S_ISREG(old.st_mode)) throw CommandError(path + ": not a regular file");
    fMode = old.st_mode & 07777;
    replacing = true;
  } else if (errno != ENOENT) {
    Fail(path, "cannot write", errno);
  } else {
    fMode = 0666 & ~CurrentUmask();
  }
  const fs::path target(fTarget);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw CommandError(path + ": cannot write: no folder " + folder.string());
  // The temporary's name stays within a name's longest (NAME_MAX) however long the target's
  // is: a name that is itself near that length would otherwise refuse to be written.
  const std::string name = target.filename().string();
  std::string hidden = ".";  // appended piece by piece: GCC 12 misreads operator+ here
  hidden += name.substr(0, std::min<size_t>(name.size(), NAME_MAX - 8));
  hidden += ".XXXXXX";
  std::string pattern = (folder / hidden).string();
  fFd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fFd < 0) Fail(path, "cannot write", errno);
  fTemporary = pattern;
  fSlot = Arm(fTemporary);
  // A replaced file's group too, where the user may give it (best effort).
  if (replacing) (void)!::fchown(fFd, static_cast<uid_t>(-1), old.st_gid);
}

OutputFile::~OutputFile() {
  if (fFd >= 0) ::close(fFd);
  if (!fCommitted && !fTemporary.empty()) ::unlink(fTemporary.c_str());
  Disarm(fSlot);
}

void OutputFile::Write(const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fFd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(fPath, "cannot write", n < 0 ? errno : EIO);
    p += n;
    size -= static_cast<size_t>(n);
  }
}

void OutputFile::WriteAt(uint64_t offset, const void* bytes, size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t n = ::pwrite(fFd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(fPath, "cannot write", n < 0 ? errno : EIO);
    p += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
}

void OutputFile::Commit() {
  if (::fchmod(fFd, static_cast<mode_t>(fMode)) != 0 || ::fsync(fFd) != 0)
    Fail(fPath, "cannot write", errno);
  const int fd = fFd;
  fFd = -1;
  if (::close(fd) != 0) Fail(fPath, "cannot write", errno);
  if (std::rename(fTemporary.c_str(), fTarget.c_str()) != 0) Fail(fPath, "cannot write", errno);
  fCommitted = true;
  Disarm(fSlot);
  fSlot = -1;
  // The rename itself reaches the disk with the folder.
  const fs::path folder =
      fs::path(fTarget).has_parent_path() ? fs::path(fTarget).parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  OutputFile out(path);
  out.Write(bytes.data(), bytes.size());
  out.Commit();
}

}  // namespace vexahost
