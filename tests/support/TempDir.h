// A fresh temporary folder for a test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace vexatest {

class TempDir {
 public:
  // The tag starts the folder's name, so that a folder left by a crash says whose it was.
  explicit TempDir(const std::string& tag = "vexatest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return fPath; }
  std::string File(const std::string& name) const { return (fPath / name).string(); }
  // Writes a file below the folder (making its folders) and answers its path.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
  // Writes a file anywhere, making its folders.
  static void WriteAt(const std::filesystem::path& file, const std::string& bytes);
  // The bytes of a file; empty when it cannot be read.
  static std::string ReadAt(const std::filesystem::path& file);

 private:
  std::filesystem::path fPath;
};

}  // namespace vexatest
