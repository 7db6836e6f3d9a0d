#include "host/AudioThread.h"

#include <pthread.h>

// Defined by a watcher library loaded into the process, if any.
extern "C" {
__attribute__((weak)) void VexaRtWatchBlockBegin(void);
__attribute__((weak)) void VexaRtWatchBlockEnd(void);
}

namespace vexahost {

void NameAudioThread() { pthread_setname_np(pthread_self(), kAudioThreadName); }

void AudioBlockBegin() {
  if (VexaRtWatchBlockBegin) VexaRtWatchBlockBegin();
}

void AudioBlockEnd() {
  if (VexaRtWatchBlockEnd) VexaRtWatchBlockEnd();
}

}  // namespace vexahost
