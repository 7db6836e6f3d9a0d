#include "qz7/editor/GraphSupport.h"

#include <stdexcept>

#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

ScalarParameter* FindParameter(const ParameterTable& table, int32_t id) {
  try {
    return &table.GetById(id);
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

}  // namespace qz7
