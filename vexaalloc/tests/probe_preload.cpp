// Started with libVexaAlloc.so preloaded: the program's own and the standard library's
// allocations carry the library's block tag. Exit 0 when they all do.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

static bool Tagged(const void* p, uint32_t tag) {
  uint32_t t;
  // The tag sits in the allocator's header, before the block the compiler knows about.
  const uint8_t* bytes = static_cast<const uint8_t*>(p);
  asm("" : "+r"(bytes));
  std::memcpy(&t, bytes - 8, 4);
  return t == tag;
}

int main() {
  int* i = new int(5);
  std::string s(200, 's');
  std::vector<char> big(100000);
  bool ok = Tagged(i, 0xFACEF00D) && Tagged(s.data(), 0xFACEF00D) && Tagged(big.data(), 0xFEEDFACE);
  std::thread([&] {
    std::string t(50, 't');
    ok = ok && Tagged(t.data(), 0xFACEF00D);
    delete i;  // freed on another thread
  }).join();
  std::printf("%s\n", ok ? "tagged" : "not tagged");
  return ok ? 0 : 1;
}
