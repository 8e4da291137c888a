/*
 * Makes and frees the GL objects the renderer draws with: shader programs, mesh buffers, textures,
 * a reusable stream buffer and the frame target. Feature variants are built on first request; mesh
 * and texture copies are uploaded on first use and again when the source's version changes. Get
 * stamps a cache entry with the frame number, and Sweep frees entries whose stamp has grown too
 * old. Creating, using and deleting these objects, destructors included, needs their GL context
 * current.
 */
#include "platform/render/gl_resources.h"

#include <cstddef>

#include "platform/log/log.h"

namespace platform::gl {
namespace {

const Logger kGlResourcesLog{"Render"};

// Bodies shared by desktop GL 3.3 core and GLES 3.0; only the first lines differ.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// One body for every variant: the features a program was built with (see
// ShaderFeature) are #defines, so a fragment runs only the parts its draw uses
// (a software rasteriser runs both sides of a branch on a uniform).
constexpr const char* kFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uTwoSided;
uniform float uCoverage;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  if (uCoverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = t * vColor * uColor;
#else
  vec4 c = vColor * uColor;
#endif
#ifdef LIT
  float len = length(vNormal);
  vec3 n = len > 1e-4 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  vec3 toEye = normalize(uEye - vWorld);
  if (uTwoSided > 0.5 && dot(n, toEye) < 0.0) n = -n;
  float d = max(dot(n, -uLightDir), 0.0);
  // A soft highlight keeps rounded shapes from reading as flat discs.
  float s = pow(max(dot(n, normalize(toEye - uLightDir)), 0.0), 24.0) * 0.25;
  c.rgb = c.rgb * (uAmbient + uLightColor * d) + uLightColor * s;
#endif
#ifdef FOG
  float f = clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  c.rgb = mix(c.rgb, uFogColor, f);
#endif
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// The sky: a gradient over the whole frame at the far plane, drawn after the
// opaque pass so the depth test drops every pixel something already covers.
// Positions come in clip space; nothing is lit, textured or fogged.
constexpr const char* kSkyVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentBody = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Returns 0 on failure, after logging the compiler's message (cut to fit the buffer) and deleting
// the shader, so the caller has nothing to clean up.
GLuint Compile(GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    kGlResourcesLog.Error("{} shader does not compile: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// First use creates the objects and records the vertex layout and index buffer in the vertex
// array. The layout must be set while the vertex buffer is bound, since each attribute remembers
// the buffer bound at that moment.
void Bind(GpuMesh& m) {
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    SetVertexLayout();
  }
  glBindVertexArray(m.vao);
  // A vertex array does not record the GL_ARRAY_BUFFER binding itself; without this line Fill
  // could write into another mesh's vertices.
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
}

void Free(GpuMesh& m) {
  if (!m.vao) return;
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  // Zeroed names make a second Free do nothing and let Bind create the objects afresh.
  m = GpuMesh{};
}

// Writes to the buffers Bind left bound, so Bind must come first. glBufferData replaces the whole
// storage, so a mesh may grow or shrink between calls.
void Fill(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, GLenum usage) {
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), usage);
}

// The #version line has to come first in a shader, so defines are added after this. GLES fragment
// shaders have no default float precision, hence the extra line.
std::string Header(bool gles) { return gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

// A linked program from these bodies, or 0 (logged); `defines` go before both.
GLuint Link(bool gles, const char* vertexBody, const char* fragmentBody, const std::string& defines = {}) {
  GLuint vs = Compile(GL_VERTEX_SHADER, Header(gles) + defines + vertexBody);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, Header(gles) + defines + fragmentBody);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // Attached shaders are just marked here and go when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(id, sizeof info, nullptr, info);
    kGlResourcesLog.Error("shader program does not link: {}", info);
    glDeleteProgram(id);
    return 0;
  }
  return id;
}

}  // namespace

// Locations 0 to 3 match the layout numbers in the shader bodies. The last argument is a byte
// offset into the bound vertex buffer, passed as a pointer because the GL call asks for one.
void SetVertexLayout() {
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, color)));
}

bool Program::Build(bool gles, unsigned features) {
  std::string defines;
  if (features & kTextured) defines += "#define TEXTURED\n";
  if (features & kLit) defines += "#define LIT\n";
  if (features & kFog) defines += "#define FOG\n";
  id = Link(gles, kVertexBody, kFragmentBody, defines);
  if (!id) return false;
  // A uniform that a variant's defines leave out gets location -1, which glUniform ignores, so
  // callers may set it without checking the features.
  auto u = [this](const char* name) { return glGetUniformLocation(id, name); };
  mvp = u("uMvp");
  model = u("uModel");
  normalMatrix = u("uNormalMatrix");
  color = u("uColor");
  texture = u("uTexture");
  twoSided = u("uTwoSided");
  coverage = u("uCoverage");
  lightDir = u("uLightDir");
  lightColor = u("uLightColor");
  ambient = u("uAmbient");
  eye = u("uEye");
  fogColor = u("uFogColor");
  fog = u("uFog");
  // glUniform1i writes to the bound program. Building a variant thus changes the binding, and the
  // caller must bind the program it wants afterwards.
  glUseProgram(id);
  glUniform1i(texture, 0);
  return true;
}

void Program::Destroy() {
  if (id) glDeleteProgram(id);
  id = 0;
}

ProgramSet::~ProgramSet() { Destroy(); }

// Builds a variant when it is first asked for. A failure is remembered, so a broken variant is
// logged once and then gives null instead of being compiled again for each draw. The mask keeps
// the index inside the array, which relies on kShaderVariants being a power of two.
Program* ProgramSet::Get(unsigned features) {
  features &= kShaderVariants - 1;
  Program& p = programs_[features];
  if (!p.id && !failed_[features] && !p.Build(gles_, features)) failed_[features] = true;
  return p.id ? &p : nullptr;
}

void ProgramSet::Destroy() {
  for (Program& p : programs_) p.Destroy();
}

bool SkyProgram::Build(bool gles) {
  id = Link(gles, kSkyVertexBody, kSkyFragmentBody);
  return id != 0;
}

void SkyProgram::Destroy() {
  if (id) glDeleteProgram(id);
  id = 0;
}

MeshCache::~MeshCache() {
  for (auto& [id, m] : meshes_) Free(m);
}

const GpuMesh& MeshCache::Get(const Mesh& mesh, int frame) {
  GpuMesh& g = meshes_[mesh.id];
  // Stamped before the early return, so unchanged meshes count as used too. New mesh data is
  // uploaded only if the version has changed with it.
  g.lastUsed = frame;
  if (g.vao && g.version == mesh.version) return g;
  Bind(g);
  std::size_t n = mesh.positions.size();
  scratch_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vertex& v = scratch_[i];
    Vec3 p = mesh.positions[i];
    // Short attribute lists are filled up: with 4 positions and 3 normals, the last vertex gets a
    // zero normal. Where the normal's length is near zero, the lit shader uses (0, 1, 0). Missing
    // colours become white, which leaves the material's colour unchanged.
    Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3{};
    Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    v = Vertex{{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
  }
  Fill(scratch_, mesh.indices, GL_STATIC_DRAW);
  g.indexCount = GLsizei(mesh.indices.size());
  g.version = mesh.version;
  return g;
}

void MeshCache::Sweep(int frame) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A mesh last used in frame 10 is kept by a sweep in frame 120 and freed by one in frame 180.
    // If it is drawn again later, Get uploads it anew.
    if (frame - it->second.lastUsed > 120) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
}

GLuint TextureCache::Upload(const Texture& t, GLuint id) {
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  GLint filter = t.filterLinear ? GL_LINEAR : GL_NEAREST;
  // No mip levels are uploaded, so the filter must need none; GL's default minifying filter does,
  // and the texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

namespace {
// glTexImage2D reads width * height * 4 bytes, so a 2x2 image must hold 16; a shorter one would be
// read past its end.
bool Usable(const TexturePtr& t) {
  return t && t->width > 0 && t->height > 0 && t->rgba.size() == std::size_t(t->width) * t->height * 4;
}
}  // namespace

// Also true for textures that Get would replace with white, so a caller can choose the untextured
// variant and get the same picture.
bool TextureCache::White(const TexturePtr& texture) { return !Usable(texture) || texture == WhiteTexture(); }

GLuint TextureCache::Get(const TexturePtr& texture, int frame) {
  const TexturePtr& t = Usable(texture) ? texture : WhiteTexture();
  Entry& e = textures_[t.get()];
  e.lastUsed = frame;
  // An address can be reused by a new texture; the weak link tells them apart.
  if (!e.id || e.version != t->version || e.source.lock() != t) {
    // An existing GL name is passed on and refilled, whether the texture changed or a new one took
    // its address.
    e.id = Upload(*t, e.id);
    e.version = t->version;
    e.source = t;
  }
  return e.id;
}

void TextureCache::Sweep(int frame) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // The weak link does not keep a texture alive; once its last owner lets go, the GL copy goes
    // at the next sweep, without waiting out the 300 frames.
    if (it->second.source.expired() || frame - it->second.lastUsed > 300) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

StreamBuffer::~StreamBuffer() { Free(mesh_); }

// One mesh serves successive calls, refilled and drawn each time. Indices are not checked here and
// must lie within vertices; DrawUi tests its commands beforehand.
void StreamBuffer::Draw(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  if (indices.empty()) return;
  Bind(mesh_);
  Fill(vertices, indices, GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
}

FrameTarget::~FrameTarget() { Destroy(); }

void FrameTarget::Destroy() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

// A change of size rebuilds the target and loses its picture; a size of zero or less leaves none.
// The framebuffer is left bound after a build but not after the early return, so the caller binds
// it itself.
bool FrameTarget::Ensure(int width, int height) {
  if (fbo_ && width == width_ && height == height_) return true;
  Destroy();
  if (width <= 0 || height <= 0) return false;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    kGlResourcesLog.Error("cannot make a {}x{} frame target", width, height);
    Destroy();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace platform::gl
