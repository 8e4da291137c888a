#pragma once
// The desktop plugin's file calls through this process's disk in use
// (platform/storage/disk.h): once routed, a FaultyDisk a test puts in place
// fails, shortens and cuts off the plugin's calls as it does the program's
// own. Needs the VM that StartJvm starts (its class path holds the plugin's
// test disk). Throws platform::jni::JavaError when the plugin can't be routed.
namespace testing_support {

// On: every file call of the plugin goes through platform::files::CurrentDisk();
// off: the plugin uses the machine's disk through Java's own calls again.
void RouteThePluginsFiles(bool throughTheDisk);

}  // namespace testing_support
