/*
 * Registers the widget components by calling each group's own registration function; a new group
 * needs its call added here.
 */
#include "framework/widgets/designer_widgets.h"

#include "framework/colour/register_colour.h"
#include "framework/input/register_input.h"
#include "framework/motion/register_motion.h"
#include "framework/shakers/register_shakers.h"

namespace tessaro {

void RegisterWidgetComponents() {
  RegisterMotionComponents();
  RegisterColourComponents();
  RegisterShakerComponents();
  RegisterInputComponents();
}

}  // namespace tessaro
