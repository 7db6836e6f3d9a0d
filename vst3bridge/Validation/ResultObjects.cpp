#include "Validation/ResultObjects.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "shell/VexaStream.h"

namespace bip = boost::interprocess;

namespace bridge {

namespace {

bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
    words.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  words.push_back(path.substr(start));
  return words;
}

std::string CleanPathWord(const std::string& word) {
  std::string clean;
  for (unsigned char c : word)
    if (IsAsciiAlnum(c)) clean.push_back(static_cast<char>(c));
  return clean;
}

bool IsValidRunToken(const std::string& token) {
  if (token.empty() || token.size() > kMaxRunTokenBytes) return false;
  for (unsigned char c : token)
    if (!IsAsciiAlnum(c)) return false;
  return true;
}

std::string RunTokenFromEnvironment() {
  const char* token = std::getenv(kRunTokenVariable);
  return token && IsValidRunToken(token) ? std::string(token) : std::string();
}

std::string NewRunToken() {
  static std::atomic<uint32_t> counter{0};
  static const uint32_t salt = std::random_device{}();
  char text[kMaxRunTokenBytes + 1];
  std::snprintf(text, sizeof text, "%08x%08x%x", static_cast<unsigned>(getpid()), salt,
                static_cast<unsigned>(counter.fetch_add(1) + 1));
  return text;
}

ResultObjectNames MakeResultObjectNames(const std::string& modulePath, const ClassID& id,
                                        const std::string& token) {
  std::string word = CleanPathWord(SplitPath(modulePath).back());
  if (word.size() > kMaxCleanedWordBytes) word.resize(kMaxCleanedWordBytes);
  const std::string tail = IsValidRunToken(token) ? "_" + token : std::string();
  return {"VST3" + word + ClassIDToText(id) + tail, "VST3" + word + "_id_list" + tail};
}

std::vector<uint8_t> ReadSharedMemory(const std::string& name) {
  try {
    bip::shared_memory_object object(bip::open_only, name.c_str(), bip::read_only);
    bip::offset_t size = 0;
    if (!object.get_size(size) || size <= 0 || size > kMaxResultObjectBytes) return {};
    bip::mapped_region region(object, bip::read_only, 0, static_cast<size_t>(size));
    const auto* bytes = static_cast<const uint8_t*>(region.get_address());
    return std::vector<uint8_t>(bytes, bytes + region.get_size());
  } catch (...) {
    return {};
  }
}

bool CopySharedMemoryToStream(VexaStream& stream, const std::string& name) {
  const std::vector<uint8_t> bytes = ReadSharedMemory(name);
  if (bytes.empty()) return false;
  VexaErrorInfo error{};
  stream.Open(&error, 3);
  stream.WriteBytes(&error, bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Close(&error);
  stream.Open(&error, 1);
  return error.code == 0;
}

void RemoveSharedMemory(const std::string& name) {
  try {
    bip::shared_memory_object::remove(name.c_str());
  } catch (...) {
  }
}

void RemoveStaleResultObjects(const ResultObjectNames& plainNames) {
  std::error_code error;
  for (std::filesystem::directory_iterator it("/dev/shm", error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    for (const std::string& plain : {plainNames.fClassMemoryName, plainNames.fIDListMemoryName}) {
      // plain + "_" + 8 hexadecimal digits of the process id + the rest of the token
      if (name.size() < plain.size() + 9 || name.compare(0, plain.size() + 1, plain + "_") != 0)
        continue;
      const std::string token = name.substr(plain.size() + 1);
      if (!IsValidRunToken(token)) continue;
      char* end = nullptr;
      const std::string digits = token.substr(0, 8);
      const unsigned long pid = std::strtoul(digits.c_str(), &end, 16);
      if (end != digits.c_str() + 8 || pid == 0 || pid > 0x7FFFFFFF) continue;
      if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) RemoveSharedMemory(name);
    }
  }
}

bool WriteSharedMemoryObject(const std::string& name, const void* bytes, size_t length) {
  RemoveSharedMemory(name);
  try {
    bip::shared_memory_object object(bip::create_only, name.c_str(), bip::read_write);
    object.truncate(static_cast<bip::offset_t>(length));
    if (length > 0) {
      bip::mapped_region region(object, bip::read_write, 0, length);
      std::memcpy(region.get_address(), bytes, length);
    }
    return true;
  } catch (...) {
    RemoveSharedMemory(name);  // no half-written object for the bridge to read
    return false;
  }
}

}  // namespace bridge
