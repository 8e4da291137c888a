#pragma once
// Shared looks of content, referenced by name from prefabs. A style sheet is
// a JSON asset:
//
//   { "colors": { "ink": "#FFFFFF", "play": [0.98, 0.62, 0.12, 1] },
//     "styles": {
//       "Label":      { "Text": { "color": "ink", "alignment": "MiddleCenter" } },
//       "PlayButton": { "extends": "Button", "Image": { "color": "play" } } } }
//
// An object's "style" gives each of its components the fields that the style
// (and the styles it extends) holds for the component's type, under the
// component's own fields. In a colour field ("color" or a name ending in
// "Color") a text other than "#RRGGBB" names a colour of the sheets.
// Sheets are searched from the last added, so a game's sheet added after the
// framework's overrides its names.
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/json.h"

namespace platform {

class Styles {
 public:
  // Adds a sheet by resource path; adding one twice keeps it once.
  static void AddSheet(std::string path);
  static const std::vector<std::string>& Sheets();
  static bool HasStyle(std::string_view name);
  static bool HasColor(std::string_view name);
  // Whether a field of this name holds a colour ("color", "normalColor").
  static bool IsColorField(std::string_view key);

  // The style `name` and the ones it extends, the most basic first; a name
  // that is missing or extends in a loop is a problem ("style: ...").
  static std::vector<const Json*> Chain(std::string_view name, std::vector<std::string>& problems);
  // The fields a component of `type` is built from: the chain's fields for
  // that type under `fields`, with colour names replaced. Returns false and
  // leaves `out` alone when nothing changes (the common case, no copy).
  static bool Resolve(const Json& fields, std::string_view type, const std::vector<const Json*>& chain, Json& out,
                      std::vector<std::string>& problems);
};

}  // namespace platform
