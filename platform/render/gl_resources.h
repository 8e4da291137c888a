#pragma once
// GPU-side copies of what the renderer draws: the shader program, uploaded
// meshes and textures (re-uploaded when their version changes, dropped when
// unused), a streamed buffer for per-frame geometry and the frame target.
// Everything here needs a current GL context.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/matrix.h"
#include "platform/render/gl_api.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform::gl {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  float color[4];
};

// What a draw's shading needs; each mix is its own program (see ProgramSet).
enum ShaderFeature : unsigned {
  kTextured = 1,  // samples the bound texture (else the texture counts as white)
  kLit = 2,       // the scene's light; else the colour as it is
  kFog = 4,       // distance fog towards the fog colour
};
constexpr unsigned kShaderVariants = 8;

// A program every draw uses, in one of its variants: lit or flat, textured or
// not, with fog or without.
struct Program {
  GLuint id = 0;
  GLint mvp = -1, model = -1, normalMatrix = -1, color = -1, texture = -1, twoSided = -1, coverage = -1;
  GLint lightDir = -1, lightColor = -1, ambient = -1, eye = -1, fogColor = -1, fog = -1;
  // False (logged) when the driver rejects it; leaves it the current program.
  bool Build(bool gles, unsigned features);
  void Destroy();
};

// The variants, each built on first use (a variant the driver rejects is
// logged once and stays unavailable).
class ProgramSet {
 public:
  explicit ProgramSet(bool gles) : gles_(gles) {}
  ~ProgramSet();
  ProgramSet(const ProgramSet&) = delete;
  ProgramSet& operator=(const ProgramSet&) = delete;
  // None when this variant cannot be built; may change the current program.
  Program* Get(unsigned features);
  void Destroy();

 private:
  bool gles_;
  Program programs_[kShaderVariants];
  bool failed_[kShaderVariants] = {};
};

// The sky's gradient: vertex colours only, at the far plane (positions in clip space).
struct SkyProgram {
  GLuint id = 0;
  bool Build(bool gles);  // false (logged) when the driver rejects it
  void Destroy();
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  int lastUsed = 0;
};

class MeshCache {
 public:
  ~MeshCache();
  // The uploaded copy, refreshed when the mesh changed.
  const GpuMesh& Get(const Mesh& mesh, int frame);
  // Drops copies not drawn for a while (their meshes may be gone).
  void Sweep(int frame);

 private:
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::vector<Vertex> scratch_;
};

class TextureCache {
 public:
  ~TextureCache();
  // The texture's GL name, uploaded on first use and when its version changes;
  // none or an empty texture binds white.
  GLuint Get(const TexturePtr& texture, int frame);
  void Sweep(int frame);
  // Whether this texture draws as plain white (none, empty or the white one):
  // such draws need not sample at all.
  static bool White(const TexturePtr& texture);

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    std::uint64_t version = 0;
    int lastUsed = 0;
  };
  GLuint Upload(const Texture& t, GLuint id);
  std::unordered_map<const Texture*, Entry> textures_;
};

// A buffer pair refilled each draw, for UI and background geometry.
class StreamBuffer {
 public:
  ~StreamBuffer();
  void Draw(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);

 private:
  GpuMesh mesh_;
};

// The frame the renderer draws into: colour and depth at the screen's size.
class FrameTarget {
 public:
  ~FrameTarget();
  // (Re)creates it at this size; false (logged) when the driver cannot.
  bool Ensure(int width, int height);
  GLuint framebuffer() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Destroy();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// Vertex layout for a bound VAO and array buffer.
void SetVertexLayout();

}  // namespace platform::gl
