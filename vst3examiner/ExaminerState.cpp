#include "ExaminerState.h"

namespace examiner {

ExaminerState& State() {
  static ExaminerState state;
  return state;
}

}  // namespace examiner
