#pragma once
// Texts across the boundary. Java strings are UTF-16; the game's are UTF-8.
// JNI's own "UTF" functions use a modified UTF-8 that differs for characters
// outside the basic plane (emoji) and for NUL, so texts are converted here:
// whole, with broken UTF-8 replaced by U+FFFD and lone surrogates likewise.
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::jni {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// A new local reference to a Java string; throws JavaError when Java can't make it.
jstring NewJavaString(JNIEnv& env, std::string_view text);
// The text of a Java string; none for null.
std::optional<std::string> FromJavaString(JNIEnv& env, jstring text);

}  // namespace platform::jni
