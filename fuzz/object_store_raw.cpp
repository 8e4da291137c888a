// The object store reader from the bytes on disk: the input is a stored file
// as it is (unscrambled, then parsed, by the store).
#include "fuzz/object_store.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Engine();
  brisk_fuzz::ReadStoredObjects(brisk_fuzz::Text(data, size));
  return 0;
}
