#include <gtest/gtest.h>

#include "vst3/MemoryStream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

TEST(Vst3MemoryStream, ReadsWritesAndSeeksWithinAndPastTheEnd) {
  auto stream = MemoryStream::make();
  uint8 data[5] = {1, 2, 3, 4, 5};
  int32 n = -1;
  ASSERT_EQ(kResultOk, stream->write(data, 5, &n));
  EXPECT_EQ(5, n);

  int64 at = -1;
  EXPECT_EQ(kResultOk, stream->seek(2, IBStream::kIBSeekSet, &at));
  EXPECT_EQ(2, at);
  uint8 out[10] = {};
  EXPECT_EQ(kResultOk, stream->read(out, 10, &n));
  EXPECT_EQ(3, n);  // only what is there
  EXPECT_EQ(3, out[0]);
  EXPECT_EQ(5, out[2]);

  EXPECT_EQ(kResultOk, stream->seek(-1, IBStream::kIBSeekEnd, &at));
  EXPECT_EQ(4, at);
  EXPECT_EQ(kInvalidArgument, stream->seek(-10, IBStream::kIBSeekCur, &at));
  EXPECT_EQ(kInvalidArgument, stream->seek(0, 7, &at));
  EXPECT_EQ(kResultOk, stream->tell(&at));
  EXPECT_EQ(4, at);  // refused seeks leave the position

  // Past the end: a read gets nothing, a write fills the gap with zeros.
  EXPECT_EQ(kResultOk, stream->seek(10, IBStream::kIBSeekSet, &at));
  EXPECT_EQ(kResultOk, stream->read(out, 4, &n));
  EXPECT_EQ(0, n);
  uint8 last = 9;
  ASSERT_EQ(kResultOk, stream->write(&last, 1, &n));
  EXPECT_EQ((std::vector<uint8>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 9}), stream->bytes());

  EXPECT_EQ(kInvalidArgument, stream->read(out, -1, &n));
  EXPECT_EQ(0, n);
  EXPECT_EQ(kInvalidArgument, stream->write(nullptr, 3, &n));
  EXPECT_EQ(kInvalidArgument, stream->tell(nullptr));
}

}  // namespace
