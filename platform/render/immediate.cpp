#include "platform/render/immediate.h"

#include "platform/app/engine.h"

namespace platform {
namespace {

struct Queue {
  std::vector<ImmediateDraw> draws;
  int frame = -1;
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

const bool kImmediateResets = [] {
  OnEngineReset([] { TheQueue() = Queue{}; });
  return true;
}();

// Draws belong to the frame they were queued in; a new frame starts empty,
// so the queue cannot grow when nothing renders.
Queue& CurrentQueue() {
  Queue& q = TheQueue();
  int frame = HasEngine() ? CurrentEngine().time().frameCount() : 0;
  if (q.frame != frame) {
    q.draws.clear();
    q.frame = frame;
  }
  return q;
}

}  // namespace

void DrawMesh(MeshPtr mesh, const Mat4& toWorld, const Material& material, int layer) {
  if (!mesh) return;
  CurrentQueue().draws.push_back({std::move(mesh), toWorld, material, layer});
}

const std::vector<ImmediateDraw>& ImmediateDraws() { return CurrentQueue().draws; }

}  // namespace platform
