// Leaves the shared worker busy with one task and another pending when main returns, and
// writes to the file named by argv[1] what became of them: the library's static destruction
// must stop the busy one's wait, join the worker, and drop the pending one unrun.
#include <atomic>
#include <cstdio>
#include <latch>
#include <thread>

#include "qz7/engine/oscillators/ThreadedTaskMgr.h"

using VEXA_QXR_Lumora::ThreadedTaskMgr;

namespace {

// Plain storage: it must outlive every object destroyed at exit.
char gMarker[4096];

void Note(const char* text) {
  if (FILE* f = std::fopen(gMarker, "a")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

std::latch gStarted(1);

class Busy : public ThreadedTaskMgr::Task {
 public:
  void Run() override {
    gStarted.count_down();
    // Asks for the worker on every turn, as a task may while the process exits: it must get
    // null or see the stop, never block.
    for (;;) {
      ThreadedTaskMgr* shared = ThreadedTaskMgr::Shared();
      if (!shared || shared->Stopping()) break;
      std::this_thread::yield();
    }
    Note("busy finished\n");
  }
};

class Pending : public ThreadedTaskMgr::Task {
 public:
  ~Pending() override { Note(fRan ? "pending ran\n" : "pending dropped\n"); }
  void Run() override { fRan = true; }

 private:
  bool fRan = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::snprintf(gMarker, sizeof gMarker, "%s", argv[1]);
  ThreadedTaskMgr* shared = ThreadedTaskMgr::Shared();
  shared->Enqueue(new Busy);
  gStarted.wait();
  shared->Enqueue(new Pending);
  return 0;
}
