#pragma once
// A label that shows a localised key or a text set by code, optionally
// composite-formatted with arguments ("{0}", "{1}", ...), in the current
// language. When the language is right-to-left the text is shaped for
// display first. Two displays: LocalTextUi (a UI text, with its own line
// wrapping for right-to-left text) and LocalTextMesh (a 3D text mesh).
//
// The component is enabled while a display waits for its resize: the late
// update after each display resizes the rectangle (LocalTextUi) and disables
// the component again, so an idle label costs nothing per frame. Enabling it
// re-reads its key.
//
// In prefabs: { "type": "LocalTextUi", "stringKey": "Main.Play", "autoRtl": true }
#include <optional>
#include <string>
#include <vector>

#include "framework/core/base.h"
#include "platform/records/json.h"

namespace tessaro::localization {

class LocalText : public Base {
 public:
  using Args = std::vector<std::string>;

  bool autoRtl = false;
  bool autoWidth = false;
  bool autoHeight = false;
  std::string stringKey;
  std::string textbase;
  std::optional<Args> localargs;

  LocalText();
  LocalText(const LocalText& other);
  ~LocalText() override;

  virtual void UpdateRectSize() = 0;
  virtual void DisplayText();
  // A text given by code; drops earlier format arguments. The same text again is not redisplayed.
  virtual void SetText(const std::string& text);
  // The key's text (or the code's text when there is no key) formatted with `args`.
  virtual void SetFormatedText(const Args& args);
  // Shows another key, formatted when `args` are given.
  void SetKey(const std::string& key, const std::optional<Args>& args = std::nullopt);

  // Refreshes every localised text on an active object.
  static void LanguageChanged();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void Load(const platform::Json& j);

 protected:
  // textbase formatted with localargs; a format that fails gives textbase as it is (logged).
  std::string FormattedText() const;
  void OnLanguageChanged();
};

}  // namespace tessaro::localization
