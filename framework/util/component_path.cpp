/*
 * Logs a single warning that names the owner's object, its type, the field, the path and the
 * reason; FindAtPath calls it before returning none.
 */
#include "framework/util/component_path.h"

#include "platform/log/log.h"

namespace tessaro {

void ReportMissingPart(const platform::Component& owner, std::string_view field, std::string_view where,
                       std::string_view why) {
  static const platform::Logger log{"Prefabs"};
  log.Warning("\"{}\" ({}): {} \"{}\": {}", owner.object().name(), platform::TypeName(owner), field, where, why);
}

}  // namespace tessaro
