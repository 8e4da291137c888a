#pragma once
// Which frame a position or rotation is read and written in: the world's,
// or the parent's (local). In content: "World" or "Local", or 0 and 1.
namespace platform {

enum class Space { World = 0, Local = 1 };

}  // namespace platform
