#include "qz7/engine/oscillators/MultiResWavetable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>

#include "qz7/engine/oscillators/SampleDataConverter.h"
#include "qz7/engine/patches/BinaryFile.h"
#include "qz7/model/StringCompare.h"

namespace VEXA_QXR_Lumora {

namespace {

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

bool IdIs(const char (&id)[4], const char* text) { return std::memcmp(id, text, 4) == 0; }

// The order of the wavetable list: case ignored, precomposed forms, digit runs as numbers.
constexpr uint32_t kNameOrder =
    qz7::kCompareIgnoreCase | qz7::kComparePrecomposed | qz7::kCompareDigitsAsNumbers;

}  // namespace

void MultiResWavetable::ReadFormatChunk(qz7::BinaryFile& file, ChunkScan& scan) {
  const int32_t swap = file.GetByteSwap();
  file.ReadUInt16(swap);  // format tag: samples are always two's complement
  scan.channels = file.ReadUInt16(swap);
  uint32_t unused = 0;
  file.ReadUInt32(unused);  // sample rate
  file.ReadUInt32(unused);  // byte rate
  scan.blockAlign = file.ReadUInt16(swap);
  scan.bits = file.ReadUInt16(swap);
  scan.haveFormat = true;
}

void MultiResWavetable::ReadWavetableChunk(qz7::BinaryFile& file, uint32_t size, ChunkScan& scan) {
  scan.haveTable = true;
  uint32_t levels = 0;
  file.ReadUInt32(levels);
  file.ReadUInt32(scan.frames);
  file.ReadUInt32(scan.cycle);
  // The count is checked before anything is allocated for it.
  if (levels > kMaxLevels || 12 + 4 * uint64_t{levels} > size) {
    scan.badTable = true;
    return;
  }
  std::vector<uint32_t> words(levels);
  if (levels) file.ReadUInt32Array(words.data(), levels, file.GetByteSwap());
  scan.limits.resize(levels);
  for (uint32_t i = 0; i < levels; ++i) std::memcpy(&scan.limits[i], &words[i], 4);
  scan.levels = levels;
}

void MultiResWavetable::ReadChunks(qz7::BinaryFile& file, uint64_t fileSize, ChunkScan& scan) {
  try {
    while (!file.AtEnd() && !(scan.haveFormat && scan.haveData && scan.haveTable)) {
      char id[4];
      if (file.Read(id, 1, 4) != 4) return;
      uint32_t size = 0;
      file.ReadUInt32(size);
      const auto p = static_cast<uint64_t>(file.Tell());
      if (IdIs(id, "Ve2w")) {
        ReadWavetableChunk(file, size, scan);
      } else if (IdIs(id, "data")) {
        scan.dataOffset = p;
        scan.dataSize = size;
        scan.haveData = true;
      } else if (IdIs(id, "fmt ")) {
        ReadFormatChunk(file, scan);
      }
      if (p + size > fileSize) return;
      file.SeekTo(p + size);
    }
  } catch (const std::runtime_error&) {
  }
}

bool WavetableLimitsEqual(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

void MultiResWavetable::ReadHeader(qz7::BinaryFile& file, WavetableHeader& header) {
  char riff[4];
  if (file.Read(riff, 1, 4) != 4) Fail("file read error");
  const bool big = IdIs(riff, "RIFX");
  file.SetByteSwap(big ? 1 : 0);
  uint32_t size = 0;
  file.ReadUInt32(size);
  char form[4];
  if (file.Read(form, 1, 4) != 4) Fail("file read error");

  const uint64_t fileSize = file.Size();
  ChunkScan scan;
  ReadChunks(file, fileSize, scan);

  // A file that cannot be described is refused here, before any of its numbers is used.
  if (!scan.haveFormat || !scan.haveData || scan.badTable) Fail("file read error");
  if (scan.channels < 1 || scan.blockAlign < scan.channels) Fail("file read error");
  const uint32_t bytesPerSample = scan.blockAlign / scan.channels;
  const uint32_t totalSamples = scan.dataSize / bytesPerSample;
  if (totalSamples > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
      scan.dataOffset > std::numeric_limits<uint32_t>::max())
    Fail("file read error");
  uint32_t levels = scan.levels;
  uint32_t frames = scan.frames;
  const uint32_t cycle = scan.cycle;
  std::vector<float> limits = scan.limits;
  if (levels == 0) {
    levels = 1;
    limits.assign(1, std::numeric_limits<float>::infinity());
    frames = cycle ? totalSamples / cycle : 0;
  }
  for (size_t i = 0; i < limits.size(); ++i)
    if (std::isnan(limits[i]) || (i > 0 && !(limits[i] > limits[i - 1]))) Fail("file read error");
  if (frames < 2 || cycle < 2 || cycle > kMaxCycle) Fail("file read error");
  const uint64_t samples = uint64_t{levels} * frames * cycle;
  const uint64_t bytes = samples * bytesPerSample;
  const uint64_t room =
      std::min<uint64_t>(scan.dataSize, fileSize - std::min(fileSize, scan.dataOffset));
  if (samples / levels / frames != cycle || bytes / bytesPerSample != samples || bytes > room)
    Fail("file read error");

  header.limits = std::move(limits);
  header.dataOffset = static_cast<uint32_t>(scan.dataOffset);
  header.levels = levels;
  header.frames = frames;
  header.cycle = cycle;
  header.paddedCycle = cycle + 4;
  header.bitsPerSample = scan.bits;
  header.bytesPerSample = static_cast<int32_t>(bytesPerSample);
  header.totalSamples = static_cast<int32_t>(totalSamples);
  header.bigEndian = big ? 1 : 0;
}

void MultiResWavetable::CopyFramesWithGuards(const float* source, float* destination,
                                             uint32_t levels, uint32_t frames, uint32_t cycle) {
  const uint64_t cycles = uint64_t{levels} * frames;
  for (uint64_t i = 0; i < cycles; ++i) {
    destination[0] = source[cycle - 2];
    destination[1] = source[cycle - 1];
    std::copy(source, source + cycle, destination + 2);
    destination[cycle + 2] = source[0];
    destination[cycle + 3] = source[1];
    source += cycle;
    destination += cycle + 4;
  }
}

MultiResWavetable::MultiResWavetable(const std::string& path, int32_t /*options*/) : fPath(path) {
  LoadHeader();
}

MultiResWavetable::~MultiResWavetable() {
  // The worker may still hold this table's task; it is done once the count is back to 0.
  while (fTaskInFlight.load() != 0) std::this_thread::yield();
  delete[] fUpperLevels.exchange(nullptr);
}

void MultiResWavetable::LoadHeader() {
  qz7::BinaryFile file;
  file.Open(fPath, "rb", 0);
  ReadHeader(file, fHeader);
  const uint32_t f = fHeader.frames;
  fFramesMinusOne = static_cast<float>(f - 1);
  fFrameStep = 1.0f / fFramesMinusOne;
  fCycleAsFloat = static_cast<float>(fHeader.cycle);
  fPaddedLevelSize = f * fHeader.paddedCycle;
  if (uint64_t{f} * fHeader.paddedCycle > std::numeric_limits<uint32_t>::max())
    Fail("file read error");
  file.Close();
}

bool MultiResWavetable::ReadMatchingHeader(qz7::BinaryFile& file) const {
  file.Open(fPath, "rb", 0);
  WavetableHeader fresh;
  ReadHeader(file, fresh);
  const WavetableHeader& h = fHeader;
  return fresh.bigEndian == h.bigEndian && fresh.levels == h.levels && fresh.frames == h.frames &&
         fresh.cycle == h.cycle && fresh.bitsPerSample == h.bitsPerSample &&
         fresh.bytesPerSample == h.bytesPerSample && fresh.totalSamples == h.totalSamples &&
         fresh.dataOffset == h.dataOffset && WavetableLimitsEqual(fresh.limits, h.limits);
}

std::unique_ptr<float[]> MultiResWavetable::ReadLevels(qz7::BinaryFile& file, uint32_t firstLevel,
                                                       uint32_t levels) const {
  const uint32_t f = fHeader.frames;
  const uint32_t c = fHeader.cycle;
  const auto bps = static_cast<uint32_t>(fHeader.bytesPerSample);
  const uint64_t samples = uint64_t{levels} * f * c;
  auto padded = std::make_unique<float[]>(uint64_t{levels} * fPaddedLevelSize);
  if (samples == 0) return padded;
  const auto converter = SampleDataConverter::Create(
      static_cast<uint32_t>(fHeader.bitsPerSample / 8), bps, 1, fHeader.bigEndian != 0, true);
  // Wider samples play silence and are never read: the buffer holds 4 bytes per sample.
  std::vector<float> buffer(samples, 0.0f);
  if (bps <= 4 && fHeader.bitsPerSample / 8 <= 4) {
    file.SeekTo(fHeader.dataOffset + uint64_t{firstLevel} * f * c * bps);
    if (file.Read(buffer.data(), bps, samples) != samples) Fail("file read error");
    converter->ConvertInPlace(buffer.data(), static_cast<int64_t>(samples));
  }
  CopyFramesWithGuards(buffer.data(), padded.get(), levels, f, c);
  return padded;
}

void MultiResWavetable::LoadFile() {
  qz7::BinaryFile file;
  if (!ReadMatchingHeader(file)) Fail("file data changed");
  fLevel0 = ReadLevels(file, 0, 1);
  file.Close();
  // The worker starts with the wave data, never first on the audio thread.
  ThreadedTaskMgr::Shared();
}

void MultiResWavetable::LoadFileInTask() {
  qz7::BinaryFile file;
  if (!ReadMatchingHeader(file)) return;
  std::unique_ptr<float[]> upper = ReadLevels(file, 1, fHeader.levels - 1);
  delete[] fUpperLevels.exchange(upper.release());
}

void MultiResWavetable::Queue() {
  // One task per table: while it waits, later transitions are covered by its run.
  if (fTaskQueued.exchange(true)) return;
  ThreadedTaskMgr* worker = ThreadedTaskMgr::Shared();
  if (!worker) {
    fTaskQueued.store(false);
    return;
  }
  fTaskInFlight.fetch_add(1);
  worker->Enqueue(&fTask);
}

void MultiResWavetable::RequestLoad() {
  if (fUsers.fetch_add(1) == 0) Queue();
}

void MultiResWavetable::ReleaseUse() {
  if (fUsers.fetch_sub(1) == 1) Queue();
}

void MultiResWavetable::LoadUnloadTask::Run() {
  MultiResWavetable& t = fTable;
  t.fTaskQueued.store(false);  // a transition from here on queues the task again
  if (t.fUsers.load() != 0) {
    if (!t.fUpperLevels.load()) t.LoadFileInTask();
    return;
  }
  // Take the levels away first, then look at the users again: a user that came in between
  // took its pointers either before the exchange (and is seen here, so the levels stay) or
  // after it (and plays level 0).
  float* upper = t.fUpperLevels.exchange(nullptr);
  if (!upper) return;
  if (t.fUsers.load() != 0)
    t.fUpperLevels.store(upper);
  else
    delete[] upper;
}

void MultiResWavetable::LoadUnloadTask::Finished(bool ran) {
  // After a run the flag was cleared at its start and may belong to a new queuing by now.
  if (!ran) fTable.fTaskQueued.store(false);
  fTable.fTaskInFlight.fetch_sub(1);  // the last touch: the table may go now
}

const float* MultiResWavetable::FramePointer(uint32_t level, uint32_t frame) const {
  if (level > 0) {
    if (const float* upper = fUpperLevels.load(std::memory_order_acquire))
      return upper + uint64_t{level - 1} * fPaddedLevelSize +
             uint64_t{frame} * fHeader.paddedCycle + 2;
  }
  if (!fLevel0) return nullptr;
  return fLevel0.get() + uint64_t{frame} * fHeader.paddedCycle + 2;
}

uint32_t MultiResWavetable::FindLevel(float inc) const {
  const auto& l = fHeader.limits;
  const auto lower = std::lower_bound(l.begin(), l.end(), inc) - l.begin();
  return lower > 0 ? static_cast<uint32_t>(lower - 1) : 0;
}

void MultiResWavetableMgr::Add(const WideString& name, std::unique_ptr<MultiResWavetable> table) {
  auto before = [](const WideString& a, const WideString& b) {
    return qz7::CompareStringsLess(a, b, kNameOrder);
  };
  auto at =
      std::lower_bound(fEntries.begin(), fEntries.end(), name,
                       [&](const Entry& e, const WideString& n) { return before(e.name, n); });
  // Names that sort as one (they differ only in case, say) share an entry: the newer table.
  if (at != fEntries.end() && !before(name, at->name)) {
    at->table = std::move(table);
    return;
  }
  fEntries.insert(at, Entry{name, std::move(table)});
}

}  // namespace VEXA_QXR_Lumora
