/*
 * Redraws meshes that a camera has seen, with a second material. Enabling a component lists it per
 * engine, starts watching its view and ensures the driver exists. OnWillRenderObject then raises
 * isVisible, and the driver's Update runs DrawAll, which uses up the flag.
 */
#include "framework/shakers/mesh_overdraw.h"

#include <algorithm>

#include "framework/colour/material_record.h"
#include "platform/app/engine.h"
#include "platform/app/per_engine.h"
#include "platform/records/record.h"
#include "platform/render/immediate.h"
#include "platform/scene/world.h"

namespace tessaro::widgets {
namespace {

struct Overdraws {
  std::vector<MeshOverdraw*> list;
  platform::Ref<platform::Object> driver;
};
Overdraws& O() { return platform::PerEngine<Overdraws>(); }

void EnsureDriver() {
  Overdraws& o = O();
  if (o.driver) return;
  platform::World& world = platform::CurrentEngine().world();
  // An object already bearing this name is adopted as it is, without adding a MeshOverdrawer, so
  // it has to carry one itself.
  platform::Object* driver = world.Find("MeshOverdrawer", true);
  if (!driver) {
    driver = world.CreateObject("MeshOverdrawer");
    driver->AddComponent<MeshOverdrawer>();
  }
  world.DontDestroyOnLoad(driver);
  o.driver = driver;
}

}  // namespace

std::vector<MeshOverdraw*>& MeshOverdraw::all() { return O().list; }

void MeshOverdraw::OnEnable() {
  if (std::find(all().begin(), all().end(), this) == all().end()) all().push_back(this);
  OnView::Watch(*this);
  EnsureDriver();
}

// OnDestroy calls this as well, possibly after a normal disable; erasing a pointer that is no
// longer listed changes nothing.
void MeshOverdraw::OnDisable() {
  std::erase(all(), this);
  OnView::Unwatch(*this);
  isVisible = false;
}

void MeshOverdraw::DrawAll() {
  for (MeshOverdraw* m : all()) {
    if (!m->isVisible) continue;
    // Cleared before the checks that may skip the draw, so each extra draw needs a fresh sighting
    // by a camera.
    m->isVisible = false;
    platform::MeshRenderer* r = m->meshFilter.Get(*m);
    if (!r) continue;
    // Copied once and kept, so a material assigned to the renderer later does not show up here.
    if (!m->material) m->material = std::make_shared<platform::Material>(r->ResolvedMaterial());
    platform::MeshPtr mesh = r->ResolvedMesh();
    if (mesh) platform::DrawMesh(mesh, r->MeshToWorld(), *m->material, r->object().layer());
  }
}

void MeshOverdraw::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  meshFilter.Load(j, "meshFilter");
  if (j.contains("material")) {
    MaterialRecord record;
    platform::record::ReadMember(j, "material", record);
    material = record.Build();
  }
}

}  // namespace tessaro::widgets
