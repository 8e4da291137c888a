/*
 * Registers this folder's component types under the names content uses, once per process. A
 * constant at namespace scope makes the call during static initialisation, and later explicit
 * calls return at once.
 */
#include "framework/shakers/register_shakers.h"

#include <utility>

#include "framework/shakers/event_timer.h"
#include "framework/shakers/instantiator.h"
#include "framework/shakers/mesh_overdraw.h"
#include "framework/shakers/shaker.h"
#include "framework/shakers/transformer.h"
#include "platform/resources/component_types.h"

namespace tessaro {

void RegisterShakerComponents() {
  using platform::ComponentTypes;
  static bool done = false;
  // exchange sets the flag and returns its old value: false on the first call, which goes on, and
  // true afterwards.
  if (std::exchange(done, true)) return;
  ComponentTypes::Register<widgets::Shaker>("Shaker");
  ComponentTypes::Register<widgets::UiShaker>("UiShaker");
  ComponentTypes::Register<widgets::ShakerBroadcaster>("ShakerBroadcaster");
  ComponentTypes::Register<widgets::SimpleTransformer>("SimpleTransformer");
  ComponentTypes::Register<widgets::TransformerAgent>("TransformerAgent");
  ComponentTypes::Register<widgets::TransformerState>("TransformerState");
  ComponentTypes::Register<widgets::EventTimer>("EventTimer");
  ComponentTypes::Register<widgets::Instantiator>("Instantiator");
  ComponentTypes::Register<widgets::MeshOverdraw>("MeshOverdraw");
}

namespace {
// The comma expression runs the registration and yields true for the constant. In a static library
// this happens only if the linker keeps this object file.
const bool kRegisterShakersRegistered = (RegisterShakerComponents(), true);
}  // namespace

}  // namespace tessaro
