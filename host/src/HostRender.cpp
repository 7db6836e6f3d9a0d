#include "host/HostRender.h"

#include <cmath>
#include <cstring>

#include "core/com/HostText.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"

namespace vexahost {

bool HostTimeline::GetSamplePosition(double* samples) {
  if (!samples || !answers) return false;
  *samples = samplePosition;
  return true;
}

bool HostTimeline::GetTickPosition(double out[3]) {
  if (!out || !answers) return false;
  // 480 ticks per quarter note.
  const double quarters = samplesPerBeat > 0 ? samplePosition / samplesPerBeat : 0.0;
  out[0] = quarters * 480.0;
  out[1] = out[2] = 0.0;
  return true;
}

bool HostTimeline::GetTempo(double out[2]) {
  if (!out || !answers) return false;
  out[0] = samplesPerBeat > 0 ? 60.0 * HostModel::Get().SampleRate() / samplesPerBeat : 0.0;
  out[1] = samplesPerBeat;
  return true;
}

bool HostTimeline::GetMeter(uint8_t out[8]) {
  if (!out || !answers) return false;
  std::memset(out, 0, 8);
  out[4] = numerator;
  out[5] = denominator;
  out[6] = beatUnit;
  out[7] = dotted;
  return true;
}

bool HostTimeline::GetTransportState(uint8_t* playingOut, uint8_t* other) {
  if (!answers) return false;
  if (playingOut) *playingOut = playing ? 1 : 0;
  if (other) *other = 0;
  return true;
}

int64_t HostTimeline::SamplesToEventTime(double samples) {
  // Event times are whole samples; a position that is no number, or lies beyond them, is 0.
  return std::fabs(samples) < 9.2e18 ? static_cast<int64_t>(samples) : 0;
}

bool HostTimeline::Query(int32_t kind, void* out) {
  if (!out || !answers) return false;
  // A position that is no number, or lies beyond the integer range, has no integer form.
  if (kind == 0 && answersSampleQuery && std::fabs(samplePosition) < 9.2e18) {
    const int64_t position = static_cast<int64_t>(samplePosition);
    std::memcpy(out, &position, sizeof position);
    return true;
  }
  if (kind == 1 && hasSmpte) {
    struct {
      int32_t h, m, s, f;
      double value;
    } record{smpte[0], smpte[1], smpte[2], smpte[3], smpteValue};
    std::memcpy(out, &record, sizeof record);
    return true;
  }
  return false;
}

HostProcessingContext::HostProcessingContext() = default;

float* HostProcessingContext::GetSideChainBuffer(VexaErrorInfo* error, int32_t channel,
                                                 uint32_t* flags) {
  if (sideChainThrows) {
    if (error) {
      std::memset(error, 0, sizeof *error);
      std::strncpy(error->text3, "side chain unavailable", sizeof error->text3 - 1);
      error->code = -50;
    }
    return nullptr;
  }
  auto it = sideChains.find(channel);
  if (it == sideChains.end()) return nullptr;
  if (flags) *flags = it->second.second;
  return it->second.first;
}

bool HostProcessingContext::BindSideChainChannel(int32_t bus, int32_t input) {
  if (!bindsChannels) return false;
  boundChannels.emplace_back(bus, input);
  return true;
}

bool HostProcessingContext::Query(int32_t kind, intptr_t word, void* out) {
  switch (kind) {
    case ZunContextQuery::kNotice: ++notices; return true;
    case ZunContextQuery::kCompensatesLatency: {
      if (compensatesLatency < 0 || !out) return false;
      const uint8_t answer = compensatesLatency ? 1 : 0;
      std::memcpy(out, &answer, sizeof answer);
      return true;
    }
    case ZunContextQuery::kExtraMidiCapacity:
      if (midiExtra < 0 || !out) return false;
      std::memcpy(out, &midiExtra, sizeof midiExtra);
      return true;
    case ZunContextQuery::kTakeBuffer: {
      if (!answersBuffers || !out) return false;
      auto* request = static_cast<ZunBufferRequest*>(out);
      request->buffer = ZunEffectHelper_AllocateBuffer(nullptr, request->error);
      if (request->buffer) ++buffersGiven;
      return true;
    }
    case ZunContextQuery::kGiveBackBuffer:
      if (!answersBuffers) return false;
      ZunEffectHelper_FreeBuffer(nullptr, reinterpret_cast<float*>(word));
      ++buffersTaken;
      return true;
    case ZunContextQuery::kBlockSize:
      if (blockSize <= 0 || !out) return false;
      std::memcpy(out, &blockSize, sizeof blockSize);
      return true;
    case ZunContextQuery::kProcessingMode:
      if (!out) return false;
      std::memcpy(out, &processingMode, sizeof processingMode);
      return true;
    case ZunContextQuery::kAskAuxOutputName:
    case ZunContextQuery::kAskSideChainName:
      if (!out) return false;
      *static_cast<uint8_t*>(out) = 1;  // names wanted
      return true;
    case ZunContextQuery::kAuxOutputName:
    case ZunContextQuery::kSideChainName: {
      if (!out) return false;
      const auto* text = static_cast<const HostTextRecord*>(out);
      std::string name =
          text->buffer ? std::string(text->buffer, strnlen(text->buffer, size_t(text->capacity)))
                       : "";
      (kind == ZunContextQuery::kSideChainName ? sideChainNames : auxOutputNames)
          .emplace_back(static_cast<int32_t>(word), name);
      return true;
    }
    default: return false;
  }
}

}  // namespace vexahost
