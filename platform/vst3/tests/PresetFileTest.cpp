#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "vst3/MemoryStream.h"
#include "vst3/PresetFile.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

const VST3::UID kClass = VST3::UID::FromWords(0x01234567, 0x89ABCDEF, 0x0F1E2D3C, 0x4B5A6978);
const char kClassText[] = "0123456789ABCDEF0F1E2D3C4B5A6978";

std::vector<uint8> Pattern(size_t size, uint8 seed) {
  std::vector<uint8> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8>(seed + i * 7);
  return bytes;
}

// A preset laid out by hand from the format: header, chunk data, chunk list.
struct Chunk {
  std::string id;
  std::vector<uint8> data;
};

void Put32(std::vector<uint8>& out, int32 v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8>(static_cast<uint32>(v) >> (8 * i)));
}
void Put64(std::vector<uint8>& out, int64 v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8>(static_cast<uint64>(v) >> (8 * i)));
}
void Set64(std::vector<uint8>& bytes, size_t at, int64 v) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<uint8>(static_cast<uint64>(v) >> (8 * i));
}
void Set32(std::vector<uint8>& bytes, size_t at, int32 v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8>(static_cast<uint32>(v) >> (8 * i));
}

std::vector<uint8> HandMade(const std::vector<Chunk>& chunks, bool listInReverse = false) {
  std::vector<uint8> out = {'V', 'S', 'T', '3'};
  Put32(out, 1);
  out.insert(out.end(), kClassText, kClassText + 32);
  Put64(out, 0);
  std::vector<std::pair<int64, int64>> places;
  for (const Chunk& c : chunks) {
    places.emplace_back(static_cast<int64>(out.size()), static_cast<int64>(c.data.size()));
    out.insert(out.end(), c.data.begin(), c.data.end());
  }
  Set64(out, 40, static_cast<int64>(out.size()));
  out.insert(out.end(), {'L', 'i', 's', 't'});
  Put32(out, static_cast<int32>(chunks.size()));
  for (size_t k = 0; k < chunks.size(); ++k) {
    size_t i = listInReverse ? chunks.size() - 1 - k : k;
    out.insert(out.end(), chunks[i].id.begin(), chunks[i].id.end());
    Put64(out, places[i].first);
    Put64(out, places[i].second);
  }
  return out;
}

std::optional<std::vector<uint8>> ChunkOf(const PresetFile& file, ChunkType type) {
  const PresetFile::Entry* entry = file.getEntry(type);
  if (!entry) return std::nullopt;
  return file.readEntry(*entry);
}

TEST(Vst3PresetFile, WrittenPresetReadsBackWithIdenticalChunks) {
  const std::vector<uint8> component = Pattern(100, 3), controller = Pattern(7, 200);
  auto componentStream = MemoryStream::make(component.data(), component.size());
  auto controllerStream = MemoryStream::make(controller.data(), controller.size());
  componentStream->seek(60, IBStream::kIBSeekSet, nullptr);  // taken from its start all the same

  auto file = MemoryStream::make();
  ASSERT_TRUE(
      PresetFile::savePreset(file.get(), kClass, componentStream.get(), controllerStream.get()));
  // The layout, checked byte by byte against one made by hand from the format.
  EXPECT_EQ(HandMade({{"Comp", component}, {"Cont", controller}}), file->bytes());

  PresetFile reader(file.get());
  ASSERT_TRUE(reader.readChunkList());
  EXPECT_EQ(kClass, reader.getClassID());
  EXPECT_EQ(2, reader.getEntryCount());
  EXPECT_EQ(component, ChunkOf(reader, kComponentState));
  EXPECT_EQ(controller, ChunkOf(reader, kControllerState));

  // Without a controller stream only the component chunk is written.
  auto alone = MemoryStream::make();
  ASSERT_TRUE(PresetFile::savePreset(alone.get(), kClass, componentStream.get()));
  PresetFile aloneReader(alone.get());
  ASSERT_TRUE(aloneReader.readChunkList());
  EXPECT_EQ(1, aloneReader.getEntryCount());
  EXPECT_EQ(component, ChunkOf(aloneReader, kComponentState));
  EXPECT_EQ(std::nullopt, ChunkOf(aloneReader, kControllerState));
}

TEST(Vst3PresetFile, ChunksAreFoundByIdWhateverTheirOrder) {
  const std::vector<uint8> info = {'<', 'x', '/', '>'};
  const std::vector<uint8> component = Pattern(12, 1), controller = Pattern(0, 0);
  std::vector<uint8> bytes =
      HandMade({{"Info", info}, {"Cont", controller}, {"Comp", component}}, true);
  auto stream = MemoryStream::make(bytes.data(), bytes.size());
  PresetFile reader(stream.get());
  ASSERT_TRUE(reader.readChunkList());
  EXPECT_EQ(3, reader.getEntryCount());
  EXPECT_EQ(component, ChunkOf(reader, kComponentState));
  EXPECT_EQ(controller, ChunkOf(reader, kControllerState));
  EXPECT_EQ(info, ChunkOf(reader, kMetaInfo));
  EXPECT_EQ(std::nullopt, ChunkOf(reader, kProgramData));
}

TEST(Vst3PresetFile, TruncatedOrInconsistentFilesAreRefused) {
  const std::vector<uint8> good = HandMade({{"Comp", Pattern(20, 5)}, {"Cont", Pattern(6, 9)}});
  const size_t list = good.size() - 8 - 2 * 20;  // where the chunk list starts
  const size_t entry0 = list + 8;

  std::vector<std::pair<std::string, std::vector<uint8>>> bad;
  for (size_t length = 0; length < good.size(); ++length)
    bad.emplace_back("truncated to " + std::to_string(length),
                     std::vector<uint8>(good.begin(), good.begin() + length));
  auto mutate = [&](const std::string& what, auto change) {
    std::vector<uint8> bytes = good;
    change(bytes);
    bad.emplace_back(what, bytes);
  };
  mutate("header id", [](auto& b) { b[0] = 'X'; });
  mutate("version 0", [](auto& b) { Set32(b, 4, 0); });
  mutate("class id not hexadecimal", [](auto& b) { b[8 + 31] = 'G'; });
  mutate("list before the data", [](auto& b) { Set64(b, 40, 20); });
  mutate("list past the end", [&](auto& b) { Set64(b, 40, static_cast<int64>(b.size())); });
  mutate("list position negative", [](auto& b) { Set64(b, 40, -1); });
  mutate("list id", [&](auto& b) { b[list] = 'l'; });
  mutate("entry count negative", [&](auto& b) { Set32(b, list + 4, -1); });
  mutate("entry count above the limit", [&](auto& b) { Set32(b, list + 4, 129); });
  mutate("more entries than bytes", [&](auto& b) { Set32(b, list + 4, 3); });
  mutate("entry offset negative", [&](auto& b) { Set64(b, entry0 + 4, -8); });
  mutate("entry size negative", [&](auto& b) { Set64(b, entry0 + 12, -1); });
  mutate("entry runs past the end", [&](auto& b) { Set64(b, entry0 + 12, 2000); });
  mutate("entry size overflows",
         [&](auto& b) { Set64(b, entry0 + 12, std::numeric_limits<int64>::max()); });
  mutate("entry offset past the end", [&](auto& b) {
    Set64(b, entry0 + 4, std::numeric_limits<int64>::max() - 4);
    Set64(b, entry0 + 12, 8);
  });

  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    auto stream = MemoryStream::make(bytes.data(), bytes.size());
    PresetFile reader(stream.get());
    EXPECT_FALSE(reader.readChunkList());
    EXPECT_EQ(0, reader.getEntryCount());
  }
  auto stream = MemoryStream::make(good.data(), good.size());
  PresetFile reader(stream.get());
  EXPECT_TRUE(reader.readChunkList());
}

}  // namespace
