#pragma once
// What the main screen reaches beyond the level loop: the settings, heroes
// and worlds popups, the rate-us flow and the chest room. Each feature fills
// in its link when it starts; a link left empty is skipped, and a button
// whose popup has no link is hidden rather than left dead.
//
//   MainLinks::Get().openHeroes = [] { GameManager::OpenPopup<Popup_Heros>(); };
#include <functional>

namespace brisk {

struct MainLinks {
  std::function<void()> openSettings, openHeroes, openLevels;
  // Opens the chest room; the main screen asks when more than 2 keys are held.
  std::function<void()> openChestRoom;
  // The rate-us joy counter: +`value` after a level result that paid.
  std::function<void(int value)> addJoy;
  // The rate-us check: opens the prompt with `next` as its close action, or
  // runs `next` at once.
  std::function<void(std::function<void()> next)> checkJoy;

  // This run's links (a fresh engine starts with none).
  static MainLinks& Get();
};

}  // namespace brisk
