#include "platform/storage/wipe.h"

#include <openssl/crypto.h>

namespace platform {

void Wipe(std::string& text) {
  // The whole buffer: a shorter text may have left old bytes past its end.
  text.resize(text.capacity());
  OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

}  // namespace platform
