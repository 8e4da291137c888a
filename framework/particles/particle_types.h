#pragma once
// Registers the UI particle components for content: UiParticleRenderer,
// UiParticleEmitter, UiSimpleParticle, UiParticle and UIParticleSystem.
namespace tessaro {
void RegisterParticleComponentTypes();
}
