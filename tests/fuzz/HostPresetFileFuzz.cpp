// The host library's reading of preset files (the host's ".preset" files and native preset
// files, plain or inside another container) into a settings list, through its exported
// entry, with and without a class's host forms; and the host's own account of a native
// preset it cannot load. Each input is read as a host preset file for the test product's
// class and for no class in particular, and as a native preset file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "EffectSession.h"
#include "PresetFileReader.h"
#include "host/HostModel.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaPublicObjects.h"

namespace {

constexpr uint32_t kMaker = 0x56657861;    // 'Vexa'
constexpr uint32_t kProduct = 0x54657374;  // 'Test'

// One file in memory that every input rewrites, reached through two links: a host preset's
// name and a native preset's.
struct MemoryFile {
  int fd = memfd_create("preset", 0);
  std::string hostPath, nativePath;
  MemoryFile() {
    char folder[] = "/tmp/vexa-fuzz-preset-XXXXXX";
    if (fd < 0 || !mkdtemp(folder)) return;
    const std::string target = "/proc/self/fd/" + std::to_string(fd);
    hostPath = std::string(folder) + "/file.preset";
    nativePath = std::string(folder) + "/file.vexapreset";
    if (symlink(target.c_str(), hostPath.c_str()) != 0 ||
        symlink(target.c_str(), nativePath.c_str()) != 0)
      hostPath.clear();
  }
  ~MemoryFile() {
    if (hostPath.empty()) return;
    unlink(hostPath.c_str());
    unlink(nativePath.c_str());
    rmdir(hostPath.substr(0, hostPath.rfind('/')).c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vexahost;
  static MemoryFile file;
  static const bool typed = [] {
    HostModel::Get().SetParamHostTypes(kMaker, kProduct,
                                       {{1, {12, true, 0.0, 2.0}},
                                        {2, {4, true, 0.0, 2.0}},
                                        {3, {1, true, -1.0, 1.0}},
                                        {4, {11, true, 0.0, 10.0}},
                                        {5, {0, true, 0.0, 16.0}},
                                        {6, {3, false}}});
    return true;
  }();
  (void)typed;
  if (file.hostPath.empty()) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  if (ftruncate(file.fd, 0) != 0 ||
      pwrite(file.fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
    return 0;
  for (int how = 0; how < 3; ++how) {
    const std::string& path = how == 2 ? file.nativePath : file.hostPath;
    Ref<MemoryVexaStream> settings(MemoryVexaStream::Create());
    if (how == 1) HostModel::Get().TagSettingsStream(settings.get(), kMaker, kProduct);
    const VPOTextView name{"fuzz", 1};
    const VPOPathView pathView{path.c_str(), 1, static_cast<int32_t>(path.size())};
    VexaErrorInfo error{};
    int32_t out = 0;
    VPOReadPresetFromFile(&name, &pathView, &error, settings.get(), &out);
    HostModel::Get().UntagSettingsStream(settings.get());
  }
  DescribeNativePreset(bytes, std::nullopt);
  DescribeNativePreset(bytes, EffectCodes{kMaker, kProduct});
  return 0;
}
