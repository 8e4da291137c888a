// The object store reader past its unscrambling: the input is the JSON text
// of a stored file, scrambled here with the game's key as the store writes it.
#include <string>

#include "framework/core/core.h"
#include "fuzz/object_store.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brisk_fuzz::Engine();
  const auto scrambled = tessaro::Core::Encrypt({data, size});
  brisk_fuzz::ReadStoredObjects(std::string(scrambled.begin(), scrambled.end()));
  return 0;
}
