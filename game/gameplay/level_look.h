#pragma once
// The look of the level being played, from its palette: the road's floors
// and rails, the walls of its obstacles, the sky behind the main camera, the
// fog and the ground. Which renderer is which follows from what it is: an
// obstacle's renderers are walls; a renderer on an object with a solid
// collider (a floor, a rail, a corner) is road; the rest (gems, flags,
// finish lines) keep their own colours.
namespace platform {
class Transform;
}

namespace brisk {

struct Palette;

// The sky, fog and ground of the scene, and the main camera's background.
void ApplySky(const Palette& palette);
// Floors and walls of every road piece below `road`.
void PaintRoad(const Palette& palette, platform::Transform& road);

}  // namespace brisk
