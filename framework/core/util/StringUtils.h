#pragma once
// Small process-wide text services: conversion by encoding code, bounded copies,
// formatted printing into a caller buffer.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "win/WideString.h"

// Encoding codes used wherever bytes become wide text or back.
enum EncodingCode : int32_t {
  kEncodingSystem = 0,    // the system code page (UTF-8 here)
  kEncodingMacRoman = 1,  // code page 10000
  kEncodingLatin1 = 2,    // bytes widened; narrowing keeps ASCII and fills the rest
  kEncodingUtf8 = 4,
};

WideString MakeWString(const char* text, int32_t encoding);
WideString MakeWStringN(const char* bytes, size_t length, int32_t encoding);
WideString MakeWStringFromString(const std::string& text, int32_t encoding);
std::string MakeStringFromWString(const WideString& text, int32_t encoding, char fill = ' ');

// Copies at most size - 1 bytes and a NUL (nothing when size is 0); answers the source's length.
size_t CopyCString(char* dest, const char* src, size_t size);

// vsnprintf into the caller's buffer; the result is vsnprintf's (the full length). The text is
// always terminated, also when it fills the buffer exactly or is cut.
int FormatString(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A narrow output stream a caller fills and later flushes (as UTF-8) into a wide target.
struct OStringStreamHolder {
  std::unique_ptr<std::ostringstream> stream;
  WideString* target;
  void Flush();
};
OStringStreamHolder MakeOStringStreamHolder(WideString& target);

// 64-bit file positioning and the NaN test, without the stream's lock.
int SeekFile64(std::FILE* file, int64_t offset, int origin);
int64_t TellFile64(std::FILE* file);
int IsNaN(double value);
