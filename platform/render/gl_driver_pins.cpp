#include "platform/render/gl_driver_pins.h"

#include <dlfcn.h>

#include <fstream>
#include <string>

// Mesa keeps process-wide caches it never frees, and a window on X brings in
// D-Bus and Xlib, which do the same; so does the Java VM, which lives until
// the process ends. They are not ours to fix.
// Only read by LeakSanitizer, so it costs nothing in other builds.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\n"
         "leak:libglapi.so\nleak:libGLdispatch.so\nleak:libdbus-1.so\nleak:libX11.so\nleak:libjvm.so\n"
         "leak:libjava.so\nleak:libjimage.so\nleak:libzip.so\nleak:libnio.so\nleak:libnet.so\n"
         // The loader's list of globally opened libraries (libjvm is opened so, as the JDK's launcher does).
         "leak:add_to_global_resize\n";
}

namespace platform {

void PinGlDrivers() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    auto slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    if (path.find("/dri/") != std::string::npos || path.find("mesa") != std::string::npos ||
        path.find("LLVM") != std::string::npos || path.find("gallium") != std::string::npos ||
        path.find("glapi") != std::string::npos)
      dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

}  // namespace platform
