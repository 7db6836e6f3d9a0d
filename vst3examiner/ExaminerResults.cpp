#include "ExaminerResults.h"

#include <algorithm>

#include "ExaminerState.h"
#include "Validation/ResultObjects.h"
#include "cache/ClassInfo.h"
#include "cache/ClassInfoGathering.h"
#include "shell/Errors.h"
#include "shell/VSTWrapper.h"
#include "shell/VexaStream.h"

namespace examiner {

SharedMemoryResultWriter::SharedMemoryResultWriter(std::string name)
    : fName(std::move(name)),
      fBacking(MakeMemoryStreamBacking()),
      fStream(new VexaStream(fBacking)) {
  VexaErrorInfo error{};
  fStream->Open(&error, 3);
  ThrowVexaException(error);
}

SharedMemoryResultWriter::~SharedMemoryResultWriter() { fStream->Release(); }

bool SharedMemoryResultWriter::Commit() {
  VexaErrorInfo error{};
  fStream->Close(&error);
  ThrowVexaException(error);
  return bridge::WriteSharedMemoryObject(fName, fBacking->Data(),
                                         static_cast<size_t>(fBacking->GetSize()));
}

int32_t WriteClassIdList(const std::string& modulePath,
                         const VST3::Hosting::PluginFactory& factory) {
  std::vector<ClassIdAndName> entries;
  for (const VST3::Hosting::ClassInfo& info : factory.classInfos()) {
    if (info.category() != Steinberg::Vst::kVstAudioEffectClass) continue;
    ClassIdAndName entry;
    std::copy_n(reinterpret_cast<const uint8_t*>(info.ID().data()), 16, entry.fClassID.begin());
    entry.fName = info.name();
    entries.push_back(std::move(entry));
  }
  const std::string name =
      bridge::MakeResultObjectNames(modulePath, ClassID{}, bridge::RunTokenFromEnvironment())
          .fIDListMemoryName;
  SharedMemoryResultWriter writer(name);
  VexaErrorInfo error{};
  VexaStream& stream = writer.Stream();
  stream.WriteInt32(&error, static_cast<int32_t>(entries.size()));
  ThrowVexaException(error);
  for (const ClassIdAndName& entry : entries) {
    WriteClassId(stream, entry.fClassID);
    stream.WriteCString(&error, entry.fName.c_str());
    ThrowVexaException(error);
  }
  writer.Commit();  // a list that cannot be published is one the bridge finds empty
  return static_cast<int32_t>(entries.size());
}

ZUNGetInfoTest::ZUNGetInfoTest(ProviderPtr provider, std::shared_ptr<VST3::Hosting::Module> module,
                               VST3::Hosting::ClassInfo classInfo)
    : VstTestBase(std::move(provider)),
      fModule(std::move(module)),
      fClassInfo(std::move(classInfo)) {}

const char* ZUNGetInfoTest::getDescription() {
  return "Gathers the class's information record and, for the bridge, publishes it";
}

// Under the bridge a class that cannot be set up has no record to give: the test still runs
// and fails, or a run whose every test failed its setup would end as passed.
bool ZUNGetInfoTest::setup() { return VstTestBase::setup() || State().ipcMode; }

bool ZUNGetInfoTest::run(ITestResult* result) {
  if (!result || !fComponent) return false;
  try {
    ClassID id{};
    std::copy_n(reinterpret_cast<const uint8_t*>(fClassInfo.ID().data()), 16, id.begin());
    VST_Class_Spec spec(VST_DLL_Info(fModule->getPath(), 0, fModule->getName()), id,
                        fClassInfo.name());
    VSTWrapper wrapper(fModule, spec, fClassInfo, fProvider);
    bridge::ClassInfo info;
    info.InitFromSpec(spec);
    bridge::FillClassInfo(info, wrapper);
    info.fChannelFormats = bridge::ProbeChannelFormats(wrapper, info.fIsInstrument);
    if (!State().ipcMode) return true;
    const std::string name =
        bridge::MakeResultObjectNames(fModule->getPath(), State().requestedClassID,
                                      bridge::RunTokenFromEnvironment())
            .fClassMemoryName;
    SharedMemoryResultWriter writer(name);
    info.Write(writer.Stream());
    if (!writer.Commit()) {
      result->addErrorMessage("the class information could not be published");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    result->addErrorMessage(std::string("gathering failed: ") + e.what());
  } catch (...) {
    result->addErrorMessage("gathering failed");
  }
  return false;
}

}  // namespace examiner
