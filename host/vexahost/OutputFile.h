#pragma once
// A file a command writes: made beside its target and put in its place only when complete,
// so a failed or interrupted command leaves the target as it was. Writing onto a symbolic
// link writes the file it names; a replaced file keeps its permissions, a new one gets the
// usual 0666 less the umask. The unfinished file is removed on SIGINT, SIGTERM and SIGHUP too.
#include <cstdint>
#include <string>
#include <vector>

namespace vexahost {

class OutputFile {
 public:
  // Throws CommandError when the target cannot be written (a folder, a device, no folder).
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int Descriptor() const { return fFd; }
  // The unfinished file, for writers that open files by name.
  const std::string& TemporaryPath() const { return fTemporary; }
  const std::string& Path() const { return fPath; }

  // Writes all bytes at the current position, or at `offset` (the position stays); throws
  // CommandError.
  void Write(const void* bytes, size_t size);
  void WriteAt(uint64_t offset, const void* bytes, size_t size);
  // Flushes to disk and replaces the target; throws CommandError (the target is kept).
  void Commit();

 private:
  std::string fPath;       // as given
  std::string fTarget;     // the file written: the end of any chain of links
  std::string fTemporary;  // beside the target
  int fFd = -1;
  int fSlot = -1;  // in the interrupt list
  unsigned fMode = 0;
  bool fCommitted = false;
};

// The file a path names once symbolic links are followed (the path itself when it is no link,
// also when the link's target does not exist yet). Throws CommandError for a loop of links.
std::string FollowLinks(const std::string& path);

// Whether the two paths name one existing file (through links and hard links alike).
bool SameFile(const std::string& a, const std::string& b);

// A whole file written through an OutputFile; throws CommandError.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

// Catches SIGINT, SIGTERM and SIGHUP (a signal the process was started with ignored stays
// ignored): unfinished output files are removed, then the process ends by the signal.
void RemoveUnfinishedFilesOnSignal();

}  // namespace vexahost
