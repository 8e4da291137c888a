#pragma once
// A one-line dump of a record for logs: {a[1] b[x]}. Records are read through
// their JSON form, so every BRISK_RECORD type can be dumped.
#include <string>

#include "platform/records/json.h"

namespace tessaro::DebugEx {

std::string GetStringDebug(const platform::Json& value, int levels);

template <class T>
std::string GetStringDebug(const T& value, int levels) {
  platform::Json j = value;
  return GetStringDebug(j, levels);
}

}  // namespace tessaro::DebugEx
