// Exit 0 when an allocation made before the allocator library's initialiser ran still went
// through the library.
#include <cstdio>

extern "C" bool VexaEarlyAllocationTagged(bool* objectExisted);

int main() {
  bool existed = true;
  const bool tagged = VexaEarlyAllocationTagged(&existed);
  std::printf("early allocation %s, allocator object %s at the time\n",
              tagged ? "tagged" : "not tagged", existed ? "existed" : "did not exist yet");
  return tagged && !existed ? 0 : 1;
}
