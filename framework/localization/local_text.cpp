/*
 * Holds what a label should say and refreshes it when the text, key, arguments or language change.
 * The setters, the key lookup on enable and the language refresh each store the unformatted text
 * in textbase, then call the virtual DisplayText, whose overrides read it back through
 * FormattedText. The list behind Live() is shared by the labels: Awake joins it and the destructor
 * leaves it.
 */
#include "framework/localization/local_text.h"

#include <algorithm>
#include <vector>

#include "framework/localization/local_kit.h"
#include "framework/screens/composite_format.h"
#include "platform/log/log.h"
#include "platform/records/record.h"
#include "platform/scene/object.h"

namespace tessaro::localization {
namespace {

const platform::Logger kLocalTextLog{"LocalText"};

// Every live label, so a language change reaches them without a scene search.
std::vector<LocalText*>& Live() {
  static std::vector<LocalText*> live;
  return live;
}

}  // namespace

LocalText::LocalText() = default;

// A copy is not in Live() yet; it joins in its own Awake.
LocalText::LocalText(const LocalText& o)
    : Base(o), autoRtl(o.autoRtl), autoWidth(o.autoWidth), autoHeight(o.autoHeight), stringKey(o.stringKey),
      textbase(o.textbase), localargs(o.localargs) {}

void LocalText::Awake() { Live().push_back(this); }

LocalText::~LocalText() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void LocalText::DisplayText() { SetEnabled(true); }

void LocalText::SetText(const std::string& text) {
  localargs.reset();
  if (text == textbase) return;
  textbase = text;
  DisplayText();
}

void LocalText::SetFormatedText(const Args& args) {
  // Only the pattern and the arguments are stored, never the result: with "Level {0}" and "7" the
  // label shows "Level 7" while textbase keeps "Level {0}", ready for other arguments.
  localargs = args;
  if (!stringKey.empty()) textbase = LocalKit::Get(stringKey);
  DisplayText();
}

void LocalText::SetKey(const std::string& key, const std::optional<Args>& args) {
  stringKey = key;
  if (args) {
    SetFormatedText(*args);
    return;
  }
  localargs.reset();
  // An empty key keeps the text shown so far.
  textbase = key.empty() ? textbase : LocalKit::Get(key);
  DisplayText();
}

std::string LocalText::FormattedText() const {
  if (!localargs) return textbase;
  if (auto formatted = CompositeFormat(textbase, *localargs)) return std::move(*formatted);
  kLocalTextLog.Error("can't format \"{}\" with {} argument(s); shown as it is", textbase, localargs->size());
  return textbase;
}

void LocalText::OnLanguageChanged() {
  if (stringKey.empty()) return;
  // The stored arguments survive the switch and fill the new language's pattern.
  if (localargs) {
    SetFormatedText(*localargs);
    return;
  }
  textbase = LocalKit::Get(stringKey);
  DisplayText();
}

void LocalText::LanguageChanged() {
  // A refresh may create or destroy labels; walk a copy and skip the gone.
  const std::vector<LocalText*> snapshot = Live();
  for (LocalText* t : snapshot) {
    auto& live = Live();
    // Compares the pointer alone, before anything is read through it, since an earlier refresh may
    // have destroyed this label.
    if (std::find(live.begin(), live.end(), t) == live.end()) continue;
    // Tests the object and not the component, because an idle label has disabled itself and must
    // still be refreshed.
    if (t->destroyed() || !t->object().activeInHierarchy()) continue;
    t->OnLanguageChanged();
  }
}

void LocalText::OnEnable() {
  if (!stringKey.empty()) textbase = LocalKit::Get(stringKey);
  DisplayText();
}

void LocalText::LateUpdate() {
  UpdateRectSize();
  SetEnabled(false);
}

void LocalText::Load(const platform::Json& j) {
  platform::record::ReadMember(j, "autoRtl", autoRtl);
  platform::record::ReadMember(j, "autoWidth", autoWidth);
  platform::record::ReadMember(j, "autoHeight", autoHeight);
  platform::record::ReadMember(j, "stringKey", stringKey);
}

}  // namespace tessaro::localization
