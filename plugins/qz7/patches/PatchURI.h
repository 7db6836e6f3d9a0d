#pragma once
// Where a patch document lives. The one implementation holds a file path.
#include <cstdint>
#include <memory>
#include <string>

#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class PatchURI {
 public:
  virtual ~PatchURI() = default;
  virtual std::unique_ptr<PatchURI> Clone() const = 0;
  virtual bool IsFile() const = 0;  // a regular file
  virtual bool Exists() const = 0;  // any kind of entry
  virtual bool Equals(const PatchURI& other) const = 0;
  virtual std::string GetPath() const = 0;  // narrow (UTF-8) file-system form
  // The last write time in 100-nanosecond units since 1601-01-01, whole seconds; all bits set
  // when the time cannot be read.
  virtual uint64_t GetModificationStamp() const = 0;
};

std::unique_ptr<PatchURI> MakePatchURI(const WideString& path);

}  // namespace VEXA_QXR_Lumora
