#pragma once
// The host's audio-system library as the plug-ins import it. A handle is an opaque 64-bit
// value: 0 process-wide, else a class object's host handle. Booleans are one byte.
#include <cstdint>

#include "core/com/ErrorInfo.h"

struct HostTextRecord;
struct ZunRampSet;
struct ZunRampIter;
class IZunEffectSettings;
class IZunEffectAutomationMgr;

// One entry of the ramp values array: 8 bytes per ramp.
struct ZunRampValue {
  float value;
  float reserved;
};
static_assert(sizeof(ZunRampValue) == 8);

// The 24-byte iterator state the processor keeps between FocusAndLock and the end of a block.
// After the last slice the caller ends the lock: when byte 0 is non-zero and the function
// pointer at offset 10 is set, it calls it with (byte 0, the 8 bytes at offset 2).
#pragma pack(push, 1)
struct ZunRampIterState {
  uint8_t locked;
  uint8_t pad1;
  uint64_t cookie;
  void (*unlock)(uint8_t, uint64_t);
  uint8_t pad2[6];
};
#pragma pack(pop)
static_assert(sizeof(ZunRampIterState) == 24);
static_assert(offsetof(ZunRampIterState, cookie) == 2);
static_assert(offsetof(ZunRampIterState, unlock) == 10);

// Hook selectors.
enum ZunHookSelector : int32_t {
  kZunHookHighPriorityTask = 0,  // input: ZunHostTask; false when the host will not run it
  kZunHookMIDISetupSize = 1,
  kZunHookHostLevel = 2,
  kZunHookSignalEffect = 3,
  kZunHookTextToHost = 4,
  kZunHookHostVersion = 5,
  kZunHookAddRamps = 6,
  kZunHookHostText = 7,
  kZunHookClassValue = 8,
  kZunHookMIDIReceiver = 10,
  kZunHookClientObject = 11,
  kZunHookSetUpRampIter = 12,  // input: the ramp iterator; output: unused
  kZunHookFrameRateKind = 15,
  kZunHookUserPresetMgr = 16,  // input: ZunHostPresetMgrRequest; output: IZunHostPresetMgr*
  kZunHookFrameRateSubKind = 19,
  kZunHookMaxBufferSize = 22,  // output: int32, the largest buffer the host will pass
};

// A routine the host runs once on its high-priority task thread (hook 0).
struct ZunHostTask {
  void (*run)(void* context);
  void* context;
};

#define VEXA_HOST_API extern "C" __attribute__((visibility("default")))

VEXA_HOST_API bool ZunEffectHelper_Hook(uint64_t handle, int32_t selector, const void* input,
                                        void* output);
VEXA_HOST_API double ZunEffectHelper_SampleRate(uint64_t handle);
VEXA_HOST_API int32_t ZunEffectHelper_SamplesPerBuffer(void* scratch);
VEXA_HOST_API float* ZunEffectHelper_AllocateBuffer(void* scratch, VexaErrorInfo* error);
VEXA_HOST_API void ZunEffectHelper_FreeBuffer(void* scratch, float* buffer);
// The host's buses a plug-in may take side-chain input from, and whether the current audio
// driver runs in real time. A bus name is written as UTF-8 into the record, bounded by its
// capacity; `stereo` non-zero names the pair starting at `index`. An index without a bus (or
// without a following bus for a pair) answers false and an empty text.
VEXA_HOST_API int32_t ZunEffectHelper_CountBuses(uint64_t handle);
VEXA_HOST_API bool ZunEffectHelper_CurrentDriverIsRealtime(uint64_t handle);
VEXA_HOST_API bool ZunEffectHelper_GetBusName(uint64_t handle, int32_t index, HostTextRecord* name,
                                              int32_t stereo);

VEXA_HOST_API ZunRampSet* ZunEffectRampSet_MakeRampSetForSettings(IZunEffectSettings* settings);
VEXA_HOST_API ZunRampIter* ZunEffectRampSet_GetRampIter(ZunRampSet* set);
VEXA_HOST_API void ZunEffectRampSet_Delete(ZunRampSet* set);
VEXA_HOST_API void ZunEffectRampSet_AddRamp(ZunRampSet* set, VexaErrorInfo* error, int32_t id,
                                            float initial);
VEXA_HOST_API float ZunEffectRampSet_GetCurrentRampValue(ZunRampSet* set, int32_t id);
VEXA_HOST_API void ZunEffectRampSet_GetCurrentRampValues(ZunRampSet* set, void* scratch,
                                                         ZunRampValue* values, int32_t count);
VEXA_HOST_API bool ZunEffectRampSet_IsOverridden(ZunRampSet* set, int32_t id);
VEXA_HOST_API void ZunEffectRampSet_SetOverride(ZunRampSet* set, int32_t id, bool overridden);
VEXA_HOST_API void ZunEffectRampSet_SetOverrideValue(ZunRampSet* set, int32_t id, float value);
// The settings' own automation manager and the ids of the parameters that have no ramp. The
// set keeps a reference to the manager until it is deleted.
VEXA_HOST_API void ZunEffectRampSet_RegisterAutomationMgr(ZunRampSet* set,
                                                          IZunEffectAutomationMgr* manager,
                                                          const int32_t* discreteIds,
                                                          int32_t count);

VEXA_HOST_API void ZunEffectRampIter_FocusAndLock(ZunRampIter* iter, ZunRampIterState* state);
VEXA_HOST_API bool ZunEffectRampIter_Next(ZunRampIter* iter, ZunRampIterState* state,
                                          int32_t* offset, int32_t* length, ZunRampValue* values,
                                          int32_t count);
// Next with two more arguments: `writeValues` false leaves `values` untouched, and the host
// adds to `*changeCounter` the number of ramps whose value the new segment changed.
VEXA_HOST_API bool ZunEffectRampIter_NextEx(ZunRampIter* iter, ZunRampIterState* state,
                                            int32_t* offset, int32_t* length, ZunRampValue* values,
                                            int32_t count, bool writeValues,
                                            int32_t* changeCounter);

// The bridge's reading of the same slices (ZUNPRIV0000E): each segment gives, per ramp, the line
// it follows from the segment's start (value and change per sample; this host's automation
// steps, so the change is 0) and a skip byte, set for a ramp the plug-in overrides (its own
// edit, which reaches it another way) and for entries beyond the set's ramps. Answers false
// when the block's segments are spent. With `changesOnly` a segment in which no ramp's value
// changes is passed over: the answer is true, `hasSegment` false and nothing else is written.
struct ZunRampLine {
  float start;
  float slope;
};
static_assert(sizeof(ZunRampLine) == 8);
VEXA_HOST_API bool ZUNPRIV0000E(ZunRampIter* iter, ZunRampIterState* state, int32_t* offset,
                                int32_t* length, ZunRampLine* lines, uint8_t* skips, int32_t count,
                                bool changesOnly, bool* hasSegment);

// The VST 3 modules the host found, for the bridge: ZUNPRIV00009 fills the list, ZUNPRIV0000A
// frees what it filled. Texts are UTF-8.
struct ZunVST3ModuleEntry {
  const char* path;
  const char* name;
  int64_t stamp;
};
static_assert(sizeof(ZunVST3ModuleEntry) == 24);
struct ZunVST3ModuleList {
  uint64_t hostData;  // the host's own; the bridge does not read it
  int32_t count;
  ZunVST3ModuleEntry* entries;
};
VEXA_HOST_API void ZUNPRIV00009(ZunVST3ModuleList* list);
VEXA_HOST_API void ZUNPRIV0000A(ZunVST3ModuleList* list);

// The bridge's information cache as the host keeps it: the stored stream (a new reference to a
// copy, empty while nothing is stored; null only when the host keeps no storage), storing a
// stream's bytes (all of them, whatever its position), and the end of a save.
class IVexaStream;
VEXA_HOST_API IVexaStream* ZUNPRIV0000B();
VEXA_HOST_API void ZUNPRIV0000C(IVexaStream* stream);
VEXA_HOST_API void ZUNPRIV0000D();
