#pragma once
// A sprite: a region of a texture, with the borders that sliced images keep
// unstretched.
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/vector.h"
#include "platform/records/json.h"
#include "platform/render/texture.h"

namespace platform::ui {

struct Sprite {
  std::string name;
  TexturePtr texture;
  Vec2 uvMin{0, 0}, uvMax{1, 1};  // (0,0) is the texture's top-left
  Vec2 size{};                     // pixels
  Vec4 border{};                   // left, bottom, right, top, pixels
  float pixelsPerUnit = 100;

  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<Sprite>;

// The whole texture as a sprite.
SpritePtr MakeSprite(TexturePtr texture, Vec4 border = {});
// A sprite from an image asset by path (cached); none when missing (logged).
SpritePtr LoadSprite(std::string_view path);
// A prefab member naming an image: loads it into `out` when present; a member
// that is not a text throws std::invalid_argument naming it, as the readers of
// records report a bad member.
void ReadSpriteMember(const Json& j, const char* name, SpritePtr& out);

}  // namespace platform::ui
