#pragma once
// What an examination in IPC mode leaves for the bridge in named shared memory: the module's
// list of audio-module classes, and the class record that the information test gathers.
#include <cstdint>
#include <memory>
#include <string>

#include "TestSuite.h"
#include "VstTests.h"
#include "cache/VST3Records.h"
#include "vst3/Module.h"

class MemoryStreamBacking;
class VexaStream;

namespace examiner {

// A memory stream whose bytes become one shared-memory object on Commit.
class SharedMemoryResultWriter {
 public:
  explicit SharedMemoryResultWriter(std::string name);
  ~SharedMemoryResultWriter();
  SharedMemoryResultWriter(const SharedMemoryResultWriter&) = delete;
  SharedMemoryResultWriter& operator=(const SharedMemoryResultWriter&) = delete;

  VexaStream& Stream() { return *fStream; }
  // Closes the stream and publishes its bytes; false when the object could not be written.
  // Stream errors are raised.
  bool Commit();

 private:
  std::string fName;
  std::shared_ptr<MemoryStreamBacking> fBacking;
  VexaStream* fStream;
};

// Writes the class id and name of every "Audio Module Class" in factory order into the list
// object named for the module path; answers how many there are. Stream errors are raised.
int32_t WriteClassIdList(const std::string& modulePath,
                         const VST3::Hosting::PluginFactory& factory);

// The information test: gathers the class's record through a wrapper over the suite's
// provider; in IPC mode publishes it as the class result. Passes only when the record was
// gathered and, in IPC mode, published.
class ZUNGetInfoTest final : public VstTestBase {
 public:
  ZUNGetInfoTest(ProviderPtr provider, std::shared_ptr<VST3::Hosting::Module> module,
                 VST3::Hosting::ClassInfo classInfo);
  bool setup() override;
  bool run(ITestResult* result) override;
  const char* getDescription() override;
  const char* getName() const { return "Check ZUN Info Gathering"; }

 private:
  std::shared_ptr<VST3::Hosting::Module> fModule;
  VST3::Hosting::ClassInfo fClassInfo;
};

}  // namespace examiner
