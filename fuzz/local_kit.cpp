// String tables (<assets>/LocalKit/*.json): any bytes as one table, merged
// as start-up merges each file, then every key it holds shown in every
// language it names, formatted with arguments and, for a right-to-left
// language, shaped and wrapped into a narrow label.
#include <string>
#include <vector>

#include "framework/localization/local_kit.h"
#include "framework/localization/local_text_ui.h"
#include "fuzz/support.h"
#include "platform/app/engine.h"
#include "platform/records/json.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_builder.h"

namespace {

using tessaro::localization::LocalKit;
using tessaro::localization::LocalTextUi;
namespace ui = platform::ui;

// Enough keys and languages to reach every path; more only repeat the work.
constexpr std::size_t kMaxKeys = 32;
constexpr int kMaxLanguages = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Engine& engine = brisk_fuzz::Engine();
  const std::string text = brisk_fuzz::Text(data, size);
  LocalKit::Clear();
  (void)LocalKit::LoadFromJson(text, "fuzz");

  std::vector<std::string> keys{"", "missing", "Language.Code"};
  const platform::Json j = platform::Json::parse(text, nullptr, false);
  if (j.is_object())
    for (const auto& [key, value] : j.items())
      if (keys.size() < kMaxKeys) keys.push_back(key);

  engine.world().LoadScene([](platform::World&) {});
  platform::Object* canvas = ui::CreateCanvas(engine.world());
  ui::Text* shown = ui::CreateText(&canvas->transform(), "Label", "", 20, {120, 400});
  auto* label = shown->object().AddComponent<LocalTextUi>();

  const int languages = LocalKit::LanguageCount();
  for (int index = -1; index < kMaxLanguages && index <= languages; ++index) {
    if (index >= 0 && index < languages) {
      (void)LocalKit::LanguageCode(index);
      (void)LocalKit::SetLanguage(LocalKit::LanguageCode(index));
    }
    for (const std::string& key : keys) {
      (void)LocalKit::Exist(key);
      (void)LocalKit::Get(key);
      (void)LocalKit::Find(key, index);
      label->SetKey(key, LocalTextUi::Args{"7", key});
      label->SetKey(key);
    }
    engine.Frame();
  }
  LocalKit::SetLanguageIndex(0, false);
  return 0;
}
