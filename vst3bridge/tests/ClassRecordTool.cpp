// Writes a class-information record to a file, or reads one and prints it as JSON, so that a
// reader and a writer of the byte form made independently can be held against this one.
//   ClassRecordTool write FILE
//   ClassRecordTool read FILE     {"refused": CODE} when the record is refused
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cache/ChannelFormats.h"
#include "cache/ClassInfo.h"
#include "shell/VexaStream.h"

namespace {

using bridge::ClassInfo;
using bridge::ParamRecord;

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Json(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Json(const ParamRecord& p) {
  std::string out = "{\"id\": " + std::to_string(p.fID);
  out += ", \"stepCount\": " + std::to_string(p.fParamInfo.stepCount);
  out += ", \"unitId\": " + std::to_string(p.fParamInfo.unitId);
  out += ", \"flags\": " + std::to_string(p.fParamInfo.flags);
  out += ", \"shortTitle\": " + Json(bridge::String128ToUtf8(p.fParamInfo.shortTitle));
  out += ", \"value\": " + Json(p.fValue);
  out += ", \"canAutomate\": " + std::string(p.fCanAutomate ? "true" : "false");
  out += ", \"title\": " + Json(p.fTitle.fText);
  out += ", \"units\": " + Json(p.fUnits.fText);
  out += ", \"valueStrings\": [";
  for (size_t i = 0; i < p.fValueStrings.size(); ++i)
    out += (i ? ", " : "") + Json(p.fValueStrings[i]);
  return out + "]}";
}

std::string Json(const bridge::ParamList& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + Json(list[i]);
  return out + "]";
}

std::string Json(const ClassInfo& info) {
  std::string out = "{\"name\": " + Json(info.fName) + ", \"vendor\": " + Json(info.fVendor);
  out += ", \"sdkVersion\": " + Json(info.fSDKVersion);
  out += ", \"idWord1\": " + std::to_string(info.fIDWord1);
  out += ", \"idWord2\": " + std::to_string(info.fIDWord2);
  out += ", \"wrappedVST2\": " + std::string(info.fWrappedVST2 ? "true" : "false");
  out += ", \"classID\": " + Json(ClassIDToText(info.fClassID));
  out += ", \"version\": " + std::to_string(info.fVersion);
  out += ", \"state\": " + std::to_string(info.fState);
  out += ", \"flags\": [";
  const bool flags[] = {info.fIsInstrument, info.fHasEventInput, info.fHasEventOutput,
                        info.fHasEditor};
  for (size_t i = 0; i < 4; ++i) out += std::string(i ? ", " : "") + (flags[i] ? "1" : "0");
  out += "], \"params\": " + Json(info.fParams);
  out += ", \"paramsOutOfRange\": " + Json(info.fParamsOutOfRange);
  out += ", \"hasBypass\": " + std::string(info.fHasBypass ? "true" : "false");
  out += ", \"bypassID\": " + std::to_string(info.fBypassID);
  out += ", \"channelFormats\": [";
  for (size_t i = 0; i < info.fChannelFormats.size(); ++i) {
    const bridge::ChannelFormat& f = info.fChannelFormats[i];
    out += std::string(i ? ", " : "") + "[" + std::to_string(f.fIndex) + ", " +
           std::to_string(f.numIns) + ", " + std::to_string(f.numOuts) + ", " +
           std::to_string(f.fHostFormat) + ", " + std::to_string(f.inSpeakerArrangement) + ", " +
           std::to_string(f.outSpeakerArrangement) + "]";
  }
  return out + "]}";
}

ParamRecord Param(int32_t id, double value, int32_t flags, int32_t steps,
                  std::vector<std::string> texts) {
  ParamRecord p;
  p.fID = id;
  p.fValue = value;
  p.fParamInfo.defaultNormalizedValue = value;
  p.fParamInfo.flags = flags;
  p.fParamInfo.stepCount = steps;
  p.fParamInfo.unitId = id * 10;
  p.fCanAutomate = flags & 1;
  p.fTitle.fText = "P\xC3\xA4ram " + std::to_string(id);
  p.fUnits.fText = steps ? "" : "Hz";
  bridge::Utf8ToWideBuffer("p" + std::to_string(id), p.fParamInfo.shortTitle, 128);
  p.fValueStrings = std::move(texts);
  return p;
}

ClassInfo Sample() {
  ClassInfo info;
  info.SetClassID({0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8});
  info.fName = "Tool Reverb";
  info.fVendor = std::string(600, 'v');  // cut to 499 bytes on writing
  info.fSDKVersion = "VST 3.6.9";
  info.fVersion = -2;
  info.fState = ClassInfo::kSkipped;
  info.fIsInstrument = true;
  info.fHasEventInput = true;
  info.fHasEventOutput = true;
  info.fHasEditor = false;
  info.AddParam(Param(12, 0.75, 1, 0, {}));
  info.AddParam(Param(3, 1.0, 1 | 8, 3, {"A", "B", "C", "D"}));
  info.AddParam(Param(-4, 0.0, 0x10000 | 8, 1, {}));
  info.AddParam(Param(40, 1.5, 0, 0, {}));
  info.AddParam(Param(-40, std::nan(""), 0, 0, {}));
  for (size_t i : {21, 22, 28}) info.fChannelFormats.push_back(bridge::GetChannelFormatTable()[i]);
  return info;
}

struct Stream {
  Stream() : backing(MakeMemoryStreamBacking()), stream(new VexaStream(backing)) {}
  ~Stream() { stream->Release(); }
  std::shared_ptr<MemoryStreamBacking> backing;
  VexaStream* stream;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s write|read FILE\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  Stream s;
  if (mode == "write") {
    Sample().Write(*s.stream);
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(s.backing->Data()), s.backing->GetSize());
    return 0;
  }
  if (mode != "read") return 2;
  std::ifstream file(argv[2], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  VexaErrorInfo error{};
  s.stream->WriteBytes(&error, bytes.data(), static_cast<int32_t>(bytes.size()));
  s.stream->SetPosition(&error, 0);
  ClassInfo info;
  try {
    info.Read(*s.stream);
  } catch (const VexaException& e) {
    std::printf("{\"refused\": %d}\n", +e.Info().code);
    return 0;
  }
  std::printf("%s\n", Json(info).c_str());
  return 0;
}
