#pragma once
// Shaders by name: how a material is drawn (lit or flat, blended, two-sided).
// A shader comes from code (AddShader) or from content, "Shaders/<name>.json":
//
//   { "lit": false, "transparent": true, "twoSided": true }
//   { "invisible": true }       // draws nothing (the look is drawn elsewhere)
//
// A material holds the shader it was given. Reloading a shader puts a new
// shader under the same name; materials keep drawing with the one they hold
// until they are refreshed (they look their shader up again by name).
#include <memory>
#include <string>
#include <string_view>

#include "platform/records/record.h"
#include "platform/render/material.h"

namespace platform {

struct Shader {
  std::string name;
  bool lit = true;
  bool transparent = false;
  bool twoSided = false;
  bool invisible = false;

  // Gives a material this shader's way of drawing.
  void ApplyTo(Material& material) const;

  BRISK_RECORD(Shader, lit, transparent, twoSided, invisible)
};

// The current shader of that name, from code or content; none when there is
// neither (reported once per name).
ShaderPtr FindShader(std::string_view name);
// Registers a shader made by code, replacing one of the same name.
ShaderPtr AddShader(Shader shader);
// A new shader under the name: read from its file again, or a fresh copy of
// the one code registered. None when there is no such shader.
ShaderPtr ReloadShader(std::string_view name);

}  // namespace platform
