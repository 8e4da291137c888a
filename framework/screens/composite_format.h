#pragma once
// Composite formatting of display texts: "{0}", "{1}" ... name the arguments
// (an alignment ",n" or format ":..." after the index is accepted and
// ignored), "{{" and "}}" are literal braces.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// The formatted text, or none when `format` is malformed or names a missing argument.
std::optional<std::string> CompositeFormat(std::string_view format, const std::vector<std::string>& args);

}  // namespace tessaro
