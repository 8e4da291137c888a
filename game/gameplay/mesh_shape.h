#pragma once
// How an object looks: the platform's mesh renderer (primitive, size,
// offset, colour, texture, named material). Gameplay tints it (hero colour,
// obstacle looks) and never draws it itself.
#include "platform/render/mesh_renderer.h"

namespace brisk {
using MeshShape = platform::MeshRenderer;
}  // namespace brisk
