#pragma once
// One examination: the examiner program started beside the bridge library for one module or
// class, its standard output and error read back through a pipe on a thread of its own, its
// exit turned into a run state, and the two result objects it leaves copied into memory
// streams. Destroying a run ends the examiner and the reader and removes the result objects.
//
// The examiner gets an argument vector (no shell), the pipe as standard output and error,
// /dev/null as standard input and no other descriptor; its environment is the caller's plus
// the run's token, which makes the result objects' names its own.
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "Validation/ResultObjects.h"
#include "cache/VST3Records.h"
#include "shell/Locks.h"

class VexaStream;

class ZunVST3ValidationProcess {
 public:
  enum State : int32_t {
    kRunning = 1,
    kNotStarted = 2,
    kCrashed = 3,  // also: killed by a signal, or a code of no meaning
    kNotFound = 4,
    kFailed = 5,  // also: the exit could not be read
    kIncompatible = 6,
    kHostFormatExists = 7,
    kClassList = 8,
    kPassed = 9,
  };
  // What the run keeps of the examiner's output it has not handed out as lines; older lines
  // go first when more arrives.
  static constexpr size_t kOutputLimit = 64 * 1024;
  static constexpr const char* kExaminerName = "VEXA_VST3_Examiner";

  // `bundleModule` is the bridge library's handle; the examiner lies in its folder.
  ZunVST3ValidationProcess(void* bundleModule, const VST_Class_Spec& spec);
  // The same with the examiner named directly.
  ZunVST3ValidationProcess(const std::string& examinerPath, const VST_Class_Spec& spec);
  ~ZunVST3ValidationProcess();
  ZunVST3ValidationProcess(const ZunVST3ValidationProcess&) = delete;
  ZunVST3ValidationProcess& operator=(const ZunVST3ValidationProcess&) = delete;

  // The run state; while running, looks whether the examiner has ended.
  int32_t GetState();
  // Moves the first complete line of the output into the first line when that is empty.
  void TakeOutputLine();
  std::string FirstLine();
  void ClearFirstLine();
  size_t BufferedOutputSize();
  bool ReaderActive();  // false once the reader has seen the end of the output or a stop

  // Readable after the end: the class result when the exit code was 1, the class list after
  // any end; size 0 when the object was missing or empty.
  VexaStream& ClassStream() { return *fClassStream; }
  VexaStream& IDListStream() { return *fIDListStream; }
  const bridge::ResultObjectNames& Names() const { return fNames; }
  pid_t ProcessId() const { return fProcess; }

  // The examiner's full path for a library handle; empty when the handle names no file.
  static std::string GetExaminerPath(void* bundleModule);
  // The state an exit code gives (the examiner's table; anything else crashed).
  static int32_t StateFromExitCode(int exitCode);

 private:
  static uint32_t ReaderThreadMain(void* self);
  void Start(const std::string& examiner, const VST_Class_Spec& spec);
  void AppendOutput(const char* bytes, size_t length);  // under the lock
  void SetStateFromExit(int status);
  void StopReader();

  CriticalSectionHolder* fLock;
  bridge::ResultObjectNames fNames;
  std::string fToken;
  VexaStream* fClassStream;
  VexaStream* fIDListStream;
  pid_t fProcess = -1;
  bool fReaped = false;  // the process is waited for; its id may already be another's
  int fReadEnd = -1;
  int fWakeRead = -1;  // a byte here tells the reader to look at its flags
  int fWakeWrite = -1;
  VexaThreadID fReader;
  bool fKeepReading = false;
  bool fReaderActive = false;
  int32_t fState = kNotStarted;
  std::string fOutput;
  std::string fFirstLine;
};
