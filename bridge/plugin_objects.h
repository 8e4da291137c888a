#pragma once
// The bridge's process-wide state: the plugin's main object and its service
// objects, each null until start-up obtained it. A new engine starts without.
#include "platform/jni/java_object.h"

namespace harrowlink::detail {

struct PluginObjects {
  platform::jni::JavaObject main;
  platform::jni::JavaObject adProvider, analytics, remoteConfig, playServices, rateApp, sharing, privacy;
};

PluginObjects& Objects();

}  // namespace harrowlink::detail
