#pragma once
// File services of the program store: copies, exclusive creation, time stamps and paths.
#include <cstdint>
#include <string>

#include "win/WideString.h"

namespace qz7 {

// Copies a file, or a folder with everything in it. A file copy fails when the destination
// exists unless `flags` has 0x10. A folder copied to a path that does not exist becomes that
// path; copied to an existing folder it goes inside it under its own name. Every failure throws
// std::system_error whose text starts with "OS error".
inline constexpr uint32_t kCopyPathOverwrite = 0x10;
void CopyPath(const WideString& source, const WideString& destination, uint32_t flags);

// A regular file that someone may execute and that holds a program (ELF or "#!").
bool IsExecutableFile(const WideString& path);

// Creates an empty file only when nothing has that name; read, write and execute permission go
// to everyone when any of the owner, group and other bits asks for it (less the umask). False
// when the file exists or cannot be made; an existing file is left untouched.
bool CreateNewFile(const WideString& path, uint32_t permissions);

// A missing time stamp.
inline constexpr int64_t kInvalidFileTime = -1;
// 100-nanosecond units since 1601-01-01 from seconds since 1970-01-01; kInvalidFileTime for a
// time no 64-bit count holds.
int64_t UnixTimeToFileTime(int64_t seconds);

// `base` followed by the wide form of `name` (system code page).
WideString JoinWideStrings(const WideString& base, const std::string& name);
// `folder` joined with the last component (the file name) of `other`.
WideString JoinFileName(const WideString& folder, const WideString& other);
// Removes a file or a folder with everything in it; throws std::filesystem::filesystem_error.
void RemoveAll(const WideString& path);
// Bytes in an encoding (4: UTF-8, up to the first ill-formed sequence) as wide text.
WideString ConvertToWString(const char* bytes, size_t length, int32_t encoding);

}  // namespace qz7
