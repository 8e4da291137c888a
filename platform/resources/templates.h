#pragma once
// Templates: what the game instantiates (screens, the hero, road pieces, gems).
// A template is either a C++ builder registered under its path, or a prefab
// file <assets>/<path>.json:
//
//   { "name": "Gem", "active": true, "layer": 0, "tag": "",
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Gem", "value": 1 } ],
//     "children": [ { ... }, { "template": "Game/Other", "position": [...] } ] }
//
// Instantiating always builds a fresh copy; Awake and OnEnable of the new
// components run after every field is applied.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/json.h"
#include "platform/scene/world.h"

namespace platform {

class Templates {
 public:
  using Builder = std::function<Object*(World&)>;
  static void Register(std::string path, Builder builder);
  // Where `path` is neither a builder nor a file, `fallback` is built in its
  // place (a framework's default layout that a game may replace).
  static void AddFallback(std::string path, std::string fallback);
  static bool Has(std::string_view path);
  // The path whose builder or file `path` builds from: itself, or its fallback.
  static std::string Source(std::string_view path);
  // Builds the template under `parent` (none: a root); none when it is missing
  // or broken, which is logged with the path and the problem.
  static Object* Instantiate(std::string_view path, Transform* parent = nullptr);
  // Builds a prefab description; problems are added to `problems` ("field: reason").
  static Object* Build(World& world, const Json& prefab, Transform* parent, std::vector<std::string>& problems,
                       int depth = 0);
  // Checks that a prefab file (or its fallback) builds cleanly, without
  // keeping the result; it is built inactive, so no hook of it runs.
  static std::vector<std::string> Validate(std::string_view path);
};

// A copy of `source` and everything below it (components that registered a type).
Object* CloneObject(Object& source, Transform* parent = nullptr);

}  // namespace platform
