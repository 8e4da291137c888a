/*
 * Keeps one current shader per name for each engine, filled from code or from a JSON file on first
 * lookup. A lookup tries the stored shaders first and stores only successful reads. Code-made
 * names are remembered apart, so a reload knows whether to copy the stored shader or go back to
 * the file.
 */
#include "platform/render/shader.h"

#include <map>
#include <set>

#include "platform/app/per_engine.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

const Logger kShaderLog{"Render"};

struct Shaders {
  std::map<std::string, ShaderPtr, std::less<>> byName;
  std::set<std::string, std::less<>> fromCode, reported;
};

Shaders& GetShaders() { return PerEngine<Shaders>(); }

// The shader's file, read afresh; none (reported once) when it is missing or broken.
ShaderPtr Read(std::string_view name) {
  const std::string path = "Shaders/" + std::string(name);
  std::optional<std::string> text = resources::IsSafePath(path) ? resources::LoadText(path) : std::nullopt;
  Shader shader;
  std::string error = "no such shader";
  // Has to exist before the parse, since the condition below asks it what the parse left there.
  RecordIssues issues;
  if (text && FromJsonText(*text, shader, &error) && issues.empty()) {
    // The record lists no name field, so the name comes from the request.
    shader.name = std::string(name);
    return std::make_shared<const Shader>(std::move(shader));
  }
  if (text && !issues.empty()) error = issues.issues().front();
  if (GetShaders().reported.insert(std::string(name)).second) kShaderLog.Error("shader \"{}\": {}", name, error);
  return nullptr;
}

}  // namespace

void Shader::ApplyTo(Material& material) const {
  material.lit = lit;
  material.transparent = transparent;
  material.twoSided = twoSided;
  material.invisible = invisible;
}

void Material::SetShader(ShaderPtr s) {
  shader = std::move(s);
  if (shader) shader->ApplyTo(*this);
}

ShaderPtr FindShader(std::string_view name) {
  Shaders& shaders = GetShaders();
  if (auto it = shaders.byName.find(name); it != shaders.byName.end()) return it->second;
  ShaderPtr shader = Read(name);
  // A failed read isn't stored, so a file added later is found by the next call.
  if (shader) shaders.byName.emplace(std::string(name), shader);
  return shader;
}

ShaderPtr AddShader(Shader shader) {
  auto made = std::make_shared<const Shader>(shader);
  GetShaders().fromCode.insert(shader.name);
  GetShaders().byName[shader.name] = made;
  return made;
}

ShaderPtr ReloadShader(std::string_view name) {
  Shaders& shaders = GetShaders();
  ShaderPtr fresh;
  if (shaders.fromCode.count(name)) {
    auto it = shaders.byName.find(name);
    // The name is in the map, because AddShader fills both containers and nothing here erases from
    // either.
    fresh = std::make_shared<const Shader>(*it->second);
  } else {
    // Lets a file that is still broken be logged again after this reload.
    shaders.reported.erase(std::string(name));
    fresh = Read(name);
  }
  // A failed reload returns none but leaves the previous shader registered.
  if (fresh) shaders.byName[std::string(name)] = fresh;
  return fresh;
}

}  // namespace platform
