#pragma once
// UTF-8 at the API edge, UTF-16 code units inside the text services. Invalid
// input never throws: each bad byte sequence becomes U+FFFD, so a broken
// string from a player or a file is shown, not lost or misread.
#include <string>
#include <string_view>

namespace tessaro::utf8 {

std::u16string ToUtf16(std::string_view text);
// Lone surrogates (which valid UTF-8 never yields) are written as U+FFFD.
std::string FromUtf16(std::u16string_view text);
bool IsValid(std::string_view text);
// `text` itself when valid, else a copy with every bad sequence as U+FFFD.
std::string Repaired(std::string_view text);
// Without Unicode white space (and byte-order marks) at either end.
std::string Trimmed(std::string_view text);

}  // namespace tessaro::utf8
