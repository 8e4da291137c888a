/*
 * Ties each UI particle class to the type name that content uses for it, so renaming a string here
 * breaks the prefabs that carry it, while renaming a class alone does not.
 */
#include "framework/particles/particle_types.h"

#include "framework/particles/ui_particle.h"
#include "framework/particles/ui_particle_emitter.h"
#include "framework/particles/ui_particle_renderer.h"
#include "framework/particles/ui_particle_system.h"
#include "platform/resources/component_types.h"

namespace tessaro {

void RegisterParticleComponentTypes() {
  using platform::ComponentTypes;
  ComponentTypes::Register<UiParticleRenderer>("UiParticleRenderer");
  ComponentTypes::Register<UiParticleEmitter>("UiParticleEmitter");
  ComponentTypes::Register<UiSimpleParticle>("UiSimpleParticle");
  ComponentTypes::Register<UiParticle>("UiParticle");
  ComponentTypes::Register<UIParticleSystem>("UIParticleSystem");
}

}  // namespace tessaro
