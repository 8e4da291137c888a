#pragma once
// The base of every screen: full-screen states and the popups above them.
// Screens are built from the templates "States/" + their class name: a
// layout prefab whose root carries the screen's component, which names the
// objects of its members (see layout_members.h).
#include <string>
#include <vector>

#include "framework/core/base.h"
#include "framework/screens/layout_members.h"
#include "platform/records/json.h"

namespace tessaro {

class GameState : public Base {
 public:
  // Plays the hide transitions of the whole screen; returns how long they take.
  virtual float PreClose();
  // The reaction to the back key; the base goes back through the screen manager.
  virtual void Back();
  // Names the object after the screen's class (an authoring aid).
  virtual void Reset();
  // The screen's class name without namespaces, as its template is named.
  std::string ClassName() const;

  // Screens show their transitions when they start; overrides call this first.
  void Start() override;

  // Called on a screen reopened in place (its layout changed) before it
  // starts, with the one it replaces: carries over what callers set up.
  virtual void TakeOver(GameState& /*previous*/) {}

  // The members a screen binds to objects of its layout.
  virtual void DeclareMembers(LayoutMembers&) {}
  // The screen component's fields in its layout prefab.
  void Load(const platform::Json& j) { layout_ = j; }
  // Binds the declared members once the whole layout is built, before Awake;
  // what finds nothing is added to `problems` ("member: reason").
  void BindLayout(std::vector<std::string>& problems);

 private:
  platform::Json layout_;
};

// The class name of a screen type as its template is named ("State_Main").
std::string ScreenClassName(const std::type_info& type);
template <class T>
std::string ScreenClassName() { return ScreenClassName(typeid(T)); }

}  // namespace tessaro
