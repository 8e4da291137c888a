#pragma once
#include <string>

namespace platform {
// Overwrites the text's bytes (in a way the compiler keeps) and empties it,
// so a secret does not linger in freed memory.
void Wipe(std::string& text);
}
