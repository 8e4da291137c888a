#pragma once
// How a surface is shaded: a colour times an optional texture, lit by the
// scene's light or flat, opaque or alpha-blended.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/render/texture.h"

namespace platform {

struct Shader;
using ShaderPtr = std::shared_ptr<const Shader>;

struct Material {
  Color color = Color::White();
  TexturePtr texture;        // none: white
  bool lit = true;           // false: the colour as it is, no light
  bool transparent = false;  // alpha-blended, drawn after opaque things
  bool twoSided = false;     // lit from whichever side faces the light (quads, sprites)
  bool coverageInRed = false;  // glyph atlases: red is the coverage, the colour comes from `color`
  bool invisible = false;       // draws nothing: what it shades is drawn elsewhere (UI mirrors)
  ShaderPtr shader;             // the shader it was given (platform/render/shader.h); none: the flags above
  std::uint32_t hideFlags = 0;  // non-zero: made by code at run time, not loaded as an asset

  // Takes the shader and its way of drawing.
  void SetShader(ShaderPtr s);

  // Blends whenever the colour is see-through, even if not marked.
  bool blended() const { return transparent || color.a < 0.999f; }
};

using MaterialPtr = std::shared_ptr<Material>;

// The named looks content may ask for: "unlit", "transparent", "deactivated"
// (greyed out); others leave the material as it is (logged once by the caller).
bool ApplyNamedMaterial(std::string_view name, Material& m);

// A texture by asset path, loaded once and kept; none when missing (logged once).
TexturePtr CachedTexture(const std::string& path);
// Drops the cached textures that nothing else holds and whose path `inUse`
// does not claim; they load again on their next use. How many were dropped.
std::size_t ReleaseUnusedTextures(const std::function<bool(std::string_view path)>& inUse);

// The light of the scene: one directional light and an ambient term.
struct RenderSettings {
  Vec3 lightDirection = Vec3{0.35f, -1.f, 0.55f}.Normalized();  // the way the light travels
  Color lightColor{1.f, 0.97f, 0.92f, 1};
  Color ambientColor{0.5f, 0.52f, 0.58f, 1};
  // A sky gradient behind clearing cameras, from their background colour at
  // the top to this colour at the bottom; off: plain background colour.
  bool skyGradient = true;
  Color skyHorizonColor{0.93f, 0.85f, 0.95f, 1};
  // A ground plane at this height, stretching to the far clip.
  bool ground = false;
  float groundHeight = -0.05f;
  Color groundColor{0.55f, 0.78f, 0.45f, 1};
  // Distance fog towards the horizon colour (0: none).
  float fogStart = 0, fogEnd = 0;
};

// The scene's settings; reset with each new engine.
RenderSettings& renderSettings();

}  // namespace platform
