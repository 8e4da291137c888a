/*
 * Draws one frame: the camera views in the order given, then the UI over them, into an offscreen
 * target that is handed on or flushed. Each view is cleared, then gets its opaque items, the sky
 * and the blended items, in that order because the last two test against the depth the opaque ones
 * leave. A pass's shared uniforms reach a shader variant when the pass first uses it. State
 * mirrors GL's bound program and culling mode to skip repeated calls, so code that changes either
 * directly must correct the mirror.
 */
#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/render/gl_resources.h"
#include "platform/render/overlay.h"
#include "platform/render/render_scene.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

const Logger kGlRendererLog{"Render"};

// The rotation-and-scale part's inverse transpose, so normals stay
// perpendicular under non-uniform scale.
void NormalMatrix(const Mat4& m, float out[9]) {
  Mat4 inv = m.Inverse();
  // Stored column by column, as glUniformMatrix3fv expects when not transposing. Reading inv with
  // row and column swapped makes the transpose.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[c * 3 + r] = inv.at(c, r);
}

// Its sign tells whether the matrix keeps the handedness of what it maps (the
// perspective divide never changes it).
double Determinant(const Mat4& a) {
  auto m = [&a](int r, int c) { return double(a.at(r, c)); };
  // Expansion by 2x2 minors: s0 to s5 come from rows 0 and 1, c0 to c5 from rows 2 and 3, and each
  // s is paired with the c of the two columns it leaves out. For the identity only s0 and c5 are
  // 1, giving 1; negating one diagonal entry gives -1.
  double s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1), s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
  double s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3), s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
  double s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3), s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
  double c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3), c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
  double c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2), c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
  double c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2), c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);
  return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// The zero normal has no effect: the sky and the UI, which use these vertices, draw with unlit
// programs.
gl::Vertex FlatVertex(float x, float y, Vec2 uv, Color c) {
  return gl::Vertex{{x, y, 0}, {0, 0, 0}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
}

}  // namespace

struct GlRenderer::State {
  explicit State(bool gles) : programs(gles) {}

  gl::ProgramSet programs;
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

  // Uniforms shared by a pass's draws (a camera's light, eye and fog; the
  // UI's screen projection) go to each variant when the pass first uses it.
  int pass = 0;
  std::function<void(const gl::Program&)> passUniforms;
  // The pass in which each variant last got its shared uniforms. BeginPass raises pass before
  // anything draws, so the initial 0 means not yet.
  int passOfVariant[gl::kShaderVariants] = {};
  // Null means the bound program is not known, which makes the next Use bind its own.
  const gl::Program* current = nullptr;
  bool fog = false;  // the camera pass fogs
  int culling = 0;   // 0: none; 1 or -1: the faces turned away, for the winding of that sign

  void BeginPass(std::function<void(const gl::Program&)> uniforms);
  const gl::Program* Use(unsigned features);
  const gl::Program* UseMaterial(const Material& m, const Mat4& toWorld, const Mat4& viewProjection);
  void DrawItems(const std::vector<DrawItem>& items, const Mat4& viewProjection, bool cullClosed);
  void SetCulling(int mode);
  void DrawCamera(Camera& camera);
  void DrawSky(const Camera& camera);
  void DrawUi();
};

GlRenderer::GlRenderer(bool gles) : gles_(gles), s_(std::make_unique<State>(gles)) {}
// Defined here, where State is complete, as unique_ptr needs to delete it. The program set's own
// destructor calls Destroy again, which then finds zero ids and does nothing.
GlRenderer::~GlRenderer() {
  s_->programs.Destroy();
  s_->sky.Destroy();
}

std::unique_ptr<GlRenderer> GlRenderer::Create() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    kGlRendererLog.Error("no current GL context");
    return nullptr;
  }
  bool gles = std::strncmp(version, "OpenGL ES", 9) == 0;
  std::unique_ptr<GlRenderer> r(new GlRenderer(gles));
  // The variant with every feature stands for all of them: the others are parts of it.
  if (!r->s_->programs.Get(gl::kTextured | gl::kLit | gl::kFog) || !r->s_->sky.Build(gles)) return nullptr;
  kGlRendererLog.Info("drawing with {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), version);
  return r;
}

void GlRenderer::SetPresent(std::function<void(unsigned, int, int)> present) { s_->present = std::move(present); }

void GlRenderer::State::BeginPass(std::function<void(const gl::Program&)> uniforms) {
  ++pass;
  passUniforms = std::move(uniforms);
}

const gl::Program* GlRenderer::State::Use(unsigned features) {
  const gl::Program* p = programs.Get(features);
  if (!p) return nullptr;
  if (p != current) glUseProgram(p->id);
  current = p;
  // Uniform values belong to a program object, so each variant needs them once per pass. This must
  // follow glUseProgram, because glUniform writes to the bound program. The array is indexed with
  // the plain value, so features must stay below kShaderVariants.
  if (passOfVariant[features] != pass) {
    passOfVariant[features] = pass;
    if (passUniforms) passUniforms(*p);
  }
  return p;
}

const gl::Program* GlRenderer::State::UseMaterial(const Material& m, const Mat4& toWorld, const Mat4& viewProjection) {
  // Sampling white would multiply by one, so a material with the white texture or an unusable one
  // takes the variant that samples nothing.
  bool textured = !gl::TextureCache::White(m.texture);
  unsigned features = (textured ? gl::kTextured : 0u) | (m.lit ? gl::kLit : 0u) | (fog ? gl::kFog : 0u);
  const gl::Program* p = Use(features);
  if (!p) return nullptr;
  Mat4 mvp = viewProjection * toWorld;
  glUniformMatrix4fv(p->mvp, 1, GL_FALSE, mvp.m);
  glUniformMatrix4fv(p->model, 1, GL_FALSE, toWorld.m);
  if (m.lit) {
    float normal[9];
    NormalMatrix(toWorld, normal);
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, normal);
  }
  glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1f(p->twoSided, m.twoSided ? 1.f : 0.f);
  if (textured) {
    glUniform1f(p->coverage, m.coverageInRed ? 1.f : 0.f);
    glBindTexture(GL_TEXTURE_2D, textures.Get(m.texture, frame));
  }
  return p;
}

void GlRenderer::State::SetCulling(int mode) {
  // The record must match GL's real state, or this return would skip a needed change.
  if (mode == culling) return;
  if (mode == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    if (culling == 0) glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A map that keeps handedness turns a closed mesh's outer side clockwise on screen.
    glFrontFace(mode > 0 ? GL_CW : GL_CCW);
  }
  culling = mode;
}

void GlRenderer::State::DrawItems(const std::vector<DrawItem>& items, const Mat4& viewProjection, bool cullClosed) {
  for (const DrawItem& item : items) {
    if (!UseMaterial(item.material, item.toWorld, viewProjection)) continue;
    // Behind an opaque closed mesh's front faces, its back faces would only be shaded to be overdrawn.
    int mode = 0;
    if (cullClosed && item.mesh->closed) {
      // The projection is included because it can flip handedness just as the model matrix can. An
      // object mirrored by a scale of (-1, 1, 1) changes the sign and so the winding to keep; one
      // flattened to no thickness gives 0 and is drawn without culling.
      double det = Determinant(viewProjection * item.toWorld);
      mode = det > 0 ? 1 : det < 0 ? -1 : 0;
    }
    SetCulling(mode);
    const gl::GpuMesh& g = meshes.Get(*item.mesh, frame);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
  }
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
  // The sky's depth is 1.0, the same as the cleared depth, so the test has to accept equal values.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  stream.Draw(vertices, indices);
  // The sky program was bound without Use, so the record of the bound program no longer holds.
  current = nullptr;
}

void GlRenderer::State::DrawCamera(Camera& camera) {
  // glClear obeys the depth mask, and the UI pass of the previous frame may have left it off; the
  // old depth would then survive the clear.
  glDepthMask(GL_TRUE);
  if (camera.clearColor) {
    Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const RenderSettings& rs = renderSettings();
  // The shader divides by fogEnd - fogStart, so equal distances must turn fog off. With 10 and 50,
  // a point 30 from the eye gets (30 - 10) / 40, half fog.
  fog = rs.fogEnd > rs.fogStart;
  BeginPass([&rs, eye = camera.transform().position()](const gl::Program& p) {
    Vec3 light = rs.lightDirection.Normalized();
    glUniform3f(p.lightDir, light.x, light.y, light.z);
    glUniform3f(p.lightColor, rs.lightColor.r, rs.lightColor.g, rs.lightColor.b);
    glUniform3f(p.ambient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform3f(p.fogColor, rs.skyHorizonColor.r, rs.skyHorizonColor.g, rs.skyHorizonColor.b);
    glUniform2f(p.fog, rs.fogStart, rs.fogEnd);
  });

  scene.Collect(camera);
  Mat4 viewProjection = camera.viewProjection();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawItems(scene.opaque(), viewProjection, true);
  // The sky quad winds counterclockwise, so culling left at mode 1 by the last item would drop it.
  SetCulling(0);
  if (camera.clearColor) DrawSky(camera);
  // See-through things test against the opaque depth but do not hide each other.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawItems(scene.blended(), viewProjection, false);
  glDepthMask(GL_TRUE);
}

void GlRenderer::State::DrawUi() {
  uiList.Clear();
  ui::Canvas::BuildAll(uiList);
  const auto& above = overlay::Draws().commands;
  // With no depth test, later commands cover earlier ones, which puts the overlay above the
  // canvases.
  uiList.commands.insert(uiList.commands.end(), above.begin(), above.end());
  if (uiList.commands.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  BeginPass([w = target.width(), h = target.height()](const gl::Program& p) {
    // UI vertices are in pixels: on a target 800 wide, x = 0 maps to -1, 400 to 0 and 800 to 1.
    Mat4 ortho = Mat4::Orthographic(0, float(w), 0, float(h), -1, 1);
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, ortho.m);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, Mat4::Identity().m);
    glUniform1f(p.twoSided, 0);
    glUniform4f(p.color, 1, 1, 1, 1);
  });
  for (const UiDrawCommand& cmd : uiList.commands) {
    // Indices outside the vertices would read past the buffer on the GPU.
    bool valid = std::all_of(cmd.indices.begin(), cmd.indices.end(),
                             [&](std::uint32_t i) { return i < cmd.vertices.size(); });
    if (!valid) continue;
    bool textured = !gl::TextureCache::White(cmd.texture);
    const gl::Program* p = Use(textured ? gl::kTextured : 0u);
    if (!p) continue;
    if (textured) {
      glUniform1f(p->coverage, cmd.isText ? 1.f : 0.f);
      glBindTexture(GL_TEXTURE_2D, textures.Get(cmd.texture, frame));
    }
    vertices.clear();
    for (const UiVertex& v : cmd.vertices) vertices.push_back(FlatVertex(v.position.x, v.position.y, v.uv, v.color));
    stream.Draw(vertices, cmd.indices);
  }
}

bool GlRenderer::Draw(const std::vector<Camera*>& cameras) {
  State& s = *s_;
  if (!s.sky.id) return false;
  ++s.frame;
  Vec2 size = CurrentEngine().input().screenSize();
  if (!s.target.Ensure(int(size.x), int(size.y))) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, s.target.framebuffer());
  glViewport(0, 0, s.target.width(), s.target.height());
  // The programs' samplers read unit 0, and glBindTexture acts on the active unit.
  glActiveTexture(GL_TEXTURE0);
  // GL state may have changed between frames, for instance in present, so the program and culling
  // records start again from known values.
  s.current = nullptr;
  glDisable(GL_CULL_FACE);
  s.culling = 0;
  // Alpha has its own factors so that blending over an opaque pixel leaves it opaque: a source
  // alpha of 0.25 gives 0.25 + 1 * 0.75 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  if (cameras.empty()) {
    // With no camera nothing else clears the target, and the last frame would stay under the UI.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cameras) {
    try {
      s.DrawCamera(*c);
    } catch (const std::exception& e) {
      kGlRendererLog.Exception(e);  // a view that cannot be collected spoils itself, not the frame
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
  // Packs rows back to back whatever alignment was set before, so row y starts at y * stride.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads from the bottom row; images keep rows from the top. The frame is opaque.
  std::size_t stride = std::size_t(w) * 4;
  // In a frame 3 rows high, image row 0 comes from GL row 2 and image row 2 from GL row 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(&image->rgba[std::size_t(y) * stride], &rows[std::size_t(h - 1 - y) * stride], stride);
  for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
  return image;
}

}  // namespace platform
