#pragma once
// What the probes write for their Python checks: raw little-endian float samples.
#include <cstdio>
#include <string>
#include <vector>

inline bool WriteFloats(const std::string& path, const std::vector<float>& samples) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const size_t n = std::fwrite(samples.data(), sizeof(float), samples.size(), f);
  return std::fclose(f) == 0 && n == samples.size();
}
