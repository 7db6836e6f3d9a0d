#include "qz7/patches/PatchURI.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/bundle/PathText.h"

namespace fs = std::filesystem;

namespace VEXA_QXR_Lumora {

namespace {

class URI final : public PatchURI {
 public:
  explicit URI(WideString path) : fPath(std::move(path)) {}

  std::unique_ptr<PatchURI> Clone() const override { return std::make_unique<URI>(fPath); }
  bool IsFile() const override {
    std::error_code ec;
    return fs::is_regular_file(WideToPath(fPath), ec);
  }
  bool Exists() const override {
    std::error_code ec;
    return fs::exists(fs::symlink_status(WideToPath(fPath), ec));
  }
  bool Equals(const PatchURI& other) const override {
    const auto* uri = dynamic_cast<const URI*>(&other);
    return uri && uri->fPath == fPath;
  }
  std::string GetPath() const override { return ToUtf8(fPath); }
  uint64_t GetModificationStamp() const override {
    std::error_code ec;
    const auto written = fs::last_write_time(WideToPath(fPath), ec);
    if (ec) return ~uint64_t{0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    // Seconds since 1970 as a signed 32-bit count, moved to 1601.
    const auto since1970 = static_cast<int32_t>(seconds.count());
    return static_cast<uint64_t>(int64_t{since1970} + 11644473600LL) * 10000000ULL;
  }

 private:
  WideString fPath;
};

}  // namespace

std::unique_ptr<PatchURI> MakePatchURI(const WideString& path) {
  return std::make_unique<URI>(path);
}

}  // namespace VEXA_QXR_Lumora
