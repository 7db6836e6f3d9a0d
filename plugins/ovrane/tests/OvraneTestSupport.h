#pragma once
// Shared by the Ovrane tests: numpy and scipy as oracles, fed through temporary files.
#include <string>
#include <vector>

#include "Numpy.h"

namespace ovrane::oracle {

// Python 3 (numpy, scipy at hand) and a scratch folder: the tree's test support.
using vexatest::RunPython;
using vexatest::TempDir;

// Raw little-endian float32 / float64, numpy's fromfile layout.
void WriteFloats(const std::string& path, const std::vector<float>& values);
void WriteDoubles(const std::string& path, const std::vector<double>& values);

}  // namespace ovrane::oracle
