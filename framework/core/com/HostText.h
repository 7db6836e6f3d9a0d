#pragma once
// The host text record: a caller's char buffer, its encoding flag and its capacity.
#include <cstdint>
#include <string>

#include "win/WideString.h"

struct HostTextRecord {
  char* buffer;
  uint8_t isUtf8;  // 1 = UTF-8, 0 = Mac Roman (code page 10000)
  int32_t capacity;
};
static_assert(sizeof(HostTextRecord) == 16);

// Text going to the host: UTF-8, flag set, bounded by the capacity.
void FillHostText(HostTextRecord& record, const WideString& text);
// Text coming from the host, decoded by its flag.
WideString ReadHostText(const HostTextRecord& record);
