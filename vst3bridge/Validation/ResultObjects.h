#pragma once
// The two named shared-memory objects an examination leaves for the bridge: their names, and
// reading, writing and removing them. Both programs build the names with the same code.
//
// Names are "VST3" + the module file name's ASCII letters and digits (at most
// kMaxCleanedWordBytes of them) + the class id text or "_id_list", then "_" and the run's token
// when there is one. The token keeps two runs of modules whose cleaned file names are the same
// apart; it comes to the examiner in its environment (kRunTokenVariable). Every name stays
// within the 255 bytes a POSIX shared-memory name may have.
#include <cstdint>
#include <string>
#include <vector>

#include "cache/VST3Records.h"

class VexaStream;

namespace bridge {

inline constexpr const char* kRunTokenVariable = "VEXA_VST3_EXAMINER_RUN";
inline constexpr size_t kMaxRunTokenBytes = 32;
inline constexpr size_t kMaxCleanedWordBytes = 255 - 4 - 32 - 1 - kMaxRunTokenBytes;
// A larger object is treated as unreadable.
inline constexpr int64_t kMaxResultObjectBytes = 64 << 20;

// Words between '/' separators; the text after the last one is always the last word.
std::vector<std::string> SplitPath(const std::string& path);
// Only the ASCII letters and digits of a word.
std::string CleanPathWord(const std::string& word);

// A token is 1 to 32 ASCII letters and digits; anything else counts as none.
bool IsValidRunToken(const std::string& token);
// The examiner's token: the environment's when it is valid, else none.
std::string RunTokenFromEnvironment();
// A token no other run of this process or of another shares: the process id in 8 hexadecimal
// digits, a random salt, a counter.
std::string NewRunToken();

struct ResultObjectNames {
  std::string fClassMemoryName;
  std::string fIDListMemoryName;
};
ResultObjectNames MakeResultObjectNames(const std::string& modulePath, const ClassID& id,
                                        const std::string& token);

// The object's bytes; empty when it is missing, empty, too large or cannot be opened or mapped.
std::vector<uint8_t> ReadSharedMemory(const std::string& name);
// Puts the object's bytes into the stream and rewinds it for reading; false, the stream
// untouched, when there are none.
bool CopySharedMemoryToStream(VexaStream& stream, const std::string& name);
void RemoveSharedMemory(const std::string& name);  // no error when there is none
// Removes the objects named after these plain names with a token whose process no longer
// exists: a host that ended in the middle of a run cannot remove them itself.
void RemoveStaleResultObjects(const ResultObjectNames& plainNames);
// Replaces any object of that name by one holding the bytes; false when that fails.
bool WriteSharedMemoryObject(const std::string& name, const void* bytes, size_t length);

}  // namespace bridge
