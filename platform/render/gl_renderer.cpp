#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/gl_resources.h"
#include "platform/render/render_scene.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

const Logger kLog{"Render"};

// The rotation-and-scale part's inverse transpose, so normals stay
// perpendicular under non-uniform scale.
void NormalMatrix(const Mat4& m, float out[9]) {
  Mat4 inv = m.Inverse();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[c * 3 + r] = inv.at(c, r);
}

gl::Vertex FlatVertex(float x, float y, Vec2 uv, Color c) {
  return gl::Vertex{{x, y, 0}, {0, 0, 0}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
}

}  // namespace

struct GlRenderer::State {
  gl::Program program;
  gl::SkyProgram sky;
  gl::MeshCache meshes;
  gl::TextureCache textures;
  gl::StreamBuffer stream;
  gl::FrameTarget target;
  RenderScene scene;
  UiDrawList uiList;
  std::vector<gl::Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::function<void(unsigned, int, int)> present;
  int frame = 0;

  void UseMaterial(const Material& m, const Mat4& toWorld, const Mat4& viewProjection);
  void DrawCamera(Camera& camera);
  void DrawSky(const Camera& camera);
  void DrawUi();
  void ScreenSpace(int width, int height);
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}
GlRenderer::~GlRenderer() {
  s_->program.Destroy();
  s_->sky.Destroy();
}

std::unique_ptr<GlRenderer> GlRenderer::Create() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    kLog.Error("no current GL context");
    return nullptr;
  }
  bool gles = std::strncmp(version, "OpenGL ES", 9) == 0;
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->s_->program.Build(gles) || !r->s_->sky.Build(gles)) return nullptr;
  kLog.Info("drawing with {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), version);
  return r;
}

void GlRenderer::SetPresent(std::function<void(unsigned, int, int)> present) { s_->present = std::move(present); }

void GlRenderer::State::UseMaterial(const Material& m, const Mat4& toWorld, const Mat4& viewProjection) {
  Mat4 mvp = viewProjection * toWorld;
  float normal[9];
  NormalMatrix(toWorld, normal);
  glUniformMatrix4fv(program.mvp, 1, GL_FALSE, mvp.m);
  glUniformMatrix4fv(program.model, 1, GL_FALSE, toWorld.m);
  glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, normal);
  glUniform4f(program.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1f(program.lit, m.lit ? 1.f : 0.f);
  glUniform1f(program.twoSided, m.twoSided ? 1.f : 0.f);
  glUniform1f(program.coverage, m.coverageInRed ? 1.f : 0.f);
  glBindTexture(GL_TEXTURE_2D, textures.Get(m.texture, frame));
}

void GlRenderer::State::ScreenSpace(int width, int height) {
  Mat4 ortho = Mat4::Orthographic(0, float(width), 0, float(height), -1, 1);
  glUniformMatrix4fv(program.mvp, 1, GL_FALSE, ortho.m);
  glUniformMatrix4fv(program.model, 1, GL_FALSE, Mat4::Identity().m);
  glUniform1f(program.lit, 0);
  glUniform1f(program.twoSided, 0);
  glUniform4f(program.color, 1, 1, 1, 1);
  glUniform2f(program.fog, 0, 0);
}

void GlRenderer::State::DrawSky(const Camera& camera) {
  const RenderSettings& rs = renderSettings();
  if (!rs.skyGradient) return;
  Color top = camera.backgroundColor, bottom = rs.skyHorizonColor;
  vertices = {FlatVertex(-1, -1, {}, bottom), FlatVertex(1, -1, {}, bottom), FlatVertex(1, 1, {}, top),
              FlatVertex(-1, 1, {}, top)};
  indices = {0, 1, 2, 0, 2, 3};
  // At the far plane behind the opaque pass: only the pixels nothing covers are shaded.
  glUseProgram(sky.id);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  stream.Draw(vertices, indices);
  glUseProgram(program.id);
}

void GlRenderer::State::DrawCamera(Camera& camera) {
  glDepthMask(GL_TRUE);
  if (camera.clearColor) {
    Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const RenderSettings& rs = renderSettings();
  Vec3 eye = camera.transform().position();
  Vec3 light = rs.lightDirection.Normalized();
  glUniform3f(program.lightDir, light.x, light.y, light.z);
  glUniform3f(program.lightColor, rs.lightColor.r, rs.lightColor.g, rs.lightColor.b);
  glUniform3f(program.ambient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
  glUniform3f(program.eye, eye.x, eye.y, eye.z);
  glUniform3f(program.fogColor, rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
  glUniform2f(program.fog, rs.fogStart, rs.fogEnd);

  scene.Collect(camera);
  Mat4 viewProjection = camera.viewProjection();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const DrawItem& item : scene.opaque()) {
    UseMaterial(item.material, item.toWorld, viewProjection);
    const gl::GpuMesh& g = meshes.Get(*item.mesh, frame);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  if (camera.clearColor) DrawSky(camera);
  // See-through things test against the opaque depth but do not hide each other.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : scene.blended()) {
    UseMaterial(item.material, item.toWorld, viewProjection);
    const gl::GpuMesh& g = meshes.Get(*item.mesh, frame);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::State::DrawUi() {
  uiList.Clear();
  ui::Canvas::BuildAll(uiList);
  if (uiList.commands.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  ScreenSpace(target.width(), target.height());
  for (const UiDrawCommand& cmd : uiList.commands) {
    vertices.clear();
    for (const UiVertex& v : cmd.vertices) vertices.push_back(FlatVertex(v.position.x, v.position.y, v.uv, v.color));
    glUniform1f(program.coverage, cmd.isText ? 1.f : 0.f);
    glBindTexture(GL_TEXTURE_2D, textures.Get(cmd.texture, frame));
    // Indices outside the vertices would read past the buffer on the GPU.
    bool valid = std::all_of(cmd.indices.begin(), cmd.indices.end(),
                             [&](std::uint32_t i) { return i < cmd.vertices.size(); });
    if (valid) stream.Draw(vertices, cmd.indices);
  }
}

bool GlRenderer::Draw(const std::vector<Camera*>& cameras) {
  State& s = *s_;
  if (!s.program.id) return false;
  ++s.frame;
  Vec2 size = CurrentEngine().input().screenSize();
  if (!s.target.Ensure(int(size.x), int(size.y))) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, s.target.framebuffer());
  glViewport(0, 0, s.target.width(), s.target.height());
  glUseProgram(s.program.id);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(s.program.texture, 0);
  glDisable(GL_CULL_FACE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cameras) {
    try {
      s.DrawCamera(*c);
    } catch (const std::exception& e) {
      kLog.Exception(e);  // a view that cannot be collected spoils itself, not the frame
    }
  }
  s.DrawUi();
  glBindVertexArray(0);
  if (s.frame % 60 == 0) {
    s.meshes.Sweep(s.frame);
    s.textures.Sweep(s.frame);
  }
  if (s.present) s.present(s.target.framebuffer(), s.target.width(), s.target.height());
  // Nothing swaps an offscreen frame, and unflushed the driver keeps every frame's work queued.
  else glFlush();
  return true;
}

TexturePtr GlRenderer::CaptureFrame() {
  State& s = *s_;
  DrawSkippedFrame();
  if (!framesDrawn() || !s.target.framebuffer()) return nullptr;
  int w = s.target.width(), h = s.target.height();
  auto image = std::make_shared<Texture>();
  image->width = w;
  image->height = h;
  image->rgba.resize(std::size_t(w) * h * 4);
  std::vector<std::uint8_t> rows(image->rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads from the bottom row; images keep rows from the top. The frame is opaque.
  std::size_t stride = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&image->rgba[std::size_t(y) * stride], &rows[std::size_t(h - 1 - y) * stride], stride);
  for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
  return image;
}

}  // namespace platform
