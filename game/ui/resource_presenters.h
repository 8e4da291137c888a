#pragma once
// The game's currency counters: each says which number it shows for its
// source (the profile's balance, or the current play's totals). Gains fly in
// with `UiGemsPresenter::Add(startTransform, amount)` (see
// framework/counters/ui_resource_presenter.h).
//
// In prefabs: { "type": "UiGemsPresenter", "source": "PlayingTotal", "text": "Label", ... }
#include "framework/counters/ui_resource_presenter.h"

namespace brisk {

class UiGemsPresenter : public tessaro::UiResourcePresenter<UiGemsPresenter> {
 public:
  int Value() const override;
};

class UiCoinsPresenter : public tessaro::UiResourcePresenter<UiCoinsPresenter> {
 public:
  int Value() const override;
};

class UiKeysPresenter : public tessaro::UiResourcePresenter<UiKeysPresenter> {
 public:
  int Value() const override;
};

class UiScoresPresenter : public tessaro::UiResourcePresenter<UiScoresPresenter> {
 public:
  int Value() const override;
};

// Registers the counters above for content.
void RegisterGameUi();

}  // namespace brisk
