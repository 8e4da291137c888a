/*
 * Checks when the world calls component hooks, and the rules for destroying, parenting, scene
 * changes, messages and build scopes. Most tests attach a component that records or counts its
 * calls, step the engine with Frames, and compare what was noted. The frame step is what makes
 * Start, the freeing of destroyed objects and a scene change visible, so expectations before and
 * after it differ on purpose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

// Records the hooks it receives, in order.
// The log is shared so hooks that run while the engine shuts down, after the
// test body, still write somewhere alive.
using CallLog = std::shared_ptr<std::vector<std::string>>;
struct Recorder : platform::Component {
  CallLog out;
  std::string id;
  // A component added outside a build gets Awake before the test can set the log; such a call goes
  // unrecorded instead of dereferencing null.
  void Note(const char* hook) { if (out) out->push_back(id + ":" + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Counts before it throws, so the counter shows whether Update is called again in later frames.
struct Thrower : platform::Component {
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

class SceneTest : public EngineTest {};

TEST_F(SceneTest, HooksRunInTheirPhasesAndDestructionIsDeferredToTheEndOfTheFrame) {
  CallLog log = std::make_shared<std::vector<std::string>>();
  auto& calls = *log;
  auto* o = world().CreateObject("a");
  auto* r = o->AddComponent<Recorder>();
  r->out = log;
  r->id = "a";
  // Hooks of a component added outside a build run when added: Awake/OnEnable
  // were before `out` was set, so only the frame hooks are seen here.
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));

  calls.clear();
  // Taken before Destroy, so it follows the component through its removal; the raw pointer could
  // not tell that the component is gone.
  platform::Ref<Recorder> ref(r);
  world().Destroy(o);
  EXPECT_FALSE(o->activeSelf() && o->activeInHierarchy());
  EXPECT_TRUE(ref) << "freed only at the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref);
  // No Update or LateUpdate appears: once Destroy was called, the object gets no more frame hooks,
  // even in the frame that frees it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

// At a time scale of 0 the first 60 frames add nothing to the delay of 0.5. Afterwards 20 frames
// must be too few and 40 enough: with a step of 1/60 s, for example, they give about 0.33 s and
// 0.67 s.
TEST_F(SceneTest, DelayedDestructionFollowsScaledTime) {
  auto* o = world().CreateObject("later");
  platform::Ref<platform::Object> ref(o);
  world().Destroy(o, 0.5f);
  engine().time().SetTimeScale(0);
  Frames(60);
  EXPECT_TRUE(ref) << "a frozen clock never reaches the delay";
  engine().time().SetTimeScale(1);
  Frames(20);
  EXPECT_TRUE(ref);
  Frames(20);
  EXPECT_FALSE(ref);
}

TEST_F(SceneTest, ParentingKeepsTheWorldPoseOrTheLocalOne) {
  auto* parent = world().CreateObject("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  auto* keep = world().CreateObject("keep");
  keep->transform().SetPosition({1, 2, 3});
  // Keeping the world pose means solving for the local one: the parent sits at x = 10 with scale
  // 2, so world x = 1 becomes (1 - 10) / 2 = -4.5.
  keep->transform().SetParent(&parent->transform(), true);
  EXPECT_NEAR(keep->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(keep->transform().localPosition().x, -4.5, 1e-5);

  auto* local = world().CreateObject("local");
  local->transform().SetPosition({1, 2, 3});
  // Here the local pose is kept and the world one follows from the parent: x = 10 + 2 * 1 = 12 and
  // y = 0 + 2 * 2 = 4.
  local->transform().SetParent(&parent->transform(), false);
  EXPECT_NEAR(local->transform().localPosition().x, 1, 1e-5);
  EXPECT_NEAR(local->transform().position().x, 12, 1e-5);
  EXPECT_NEAR(local->transform().position().y, 4, 1e-5);
  EXPECT_EQ(parent->transform().Find("local"), &local->transform());
}

TEST_F(SceneTest, PersistentObjectsSurviveASceneChangeAndOthersDoNot) {
  auto* keep = world().CreateObject("keep");
  world().DontDestroyOnLoad(keep);
  platform::Ref<platform::Object> kept(keep), gone(world().CreateObject("gone"));
  bool built = false;
  // The flag stays false both when the builder never runs and when it runs without finding the
  // kept object, so one check covers both.
  world().LoadScene([&](platform::World& w) { built = w.Find("keep") != nullptr; });
  Frames(1);
  EXPECT_TRUE(built);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
}

TEST_F(SceneTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  auto* bad = world().CreateObject("bad")->AddComponent<Thrower>();
  CallLog log = std::make_shared<std::vector<std::string>>();
  auto& calls = *log;
  auto* good = world().CreateObject("good")->AddComponent<Recorder>();
  good->out = log;
  good->id = "g";
  // Both components must reach three updates: the exception neither ends the frame for others nor
  // switches off the component that threw it.
  Frames(3);
  EXPECT_EQ(bad->updates, 3);
  EXPECT_GE(log_.Count("boom"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "g:Update"), 3);
}

TEST_F(SceneTest, DeactivatingAParentDisablesItsChildrenAndBroadcastReachesThemAll) {
  struct Listener : platform::Component {
    int heard = 0;
    bool OnMessage(std::string_view method, const std::any&) override {
      if (method == "Ping") ++heard;
      return true;
    }
  };
  auto* root = world().CreateObject("root");
  auto* child = world().CreateObject("child", &root->transform());
  auto* grandchild = world().CreateObject("grandchild", &child->transform());
  auto* a = root->AddComponent<Listener>();
  // The child in between has no Listener, so the message has to pass through an object that does
  // not handle it.
  auto* c = grandchild->AddComponent<Listener>();
  root->BroadcastMessage("Ping");
  EXPECT_EQ(a->heard, 1);
  EXPECT_EQ(c->heard, 1);
  // activeSelf is an object's own flag and stays true below; activeInHierarchy also depends on the
  // parents, so it turns false two levels down.
  root->SetActive(false);
  EXPECT_FALSE(grandchild->activeInHierarchy());
  EXPECT_TRUE(grandchild->activeSelf());
}

// Closing the inner scope leaves the world in build mode. The throw then unwinds the outer scope,
// whose destructor ends the build before the handler is entered.
TEST_F(SceneTest, ABuildScopeLeftByAThrowEndsBuildModeAndTheHeldBackHooksRun) {
  CallLog log = std::make_shared<std::vector<std::string>>();
  try {
    platform::World::BuildScope outer(world());
    {
      platform::World::BuildScope inner(world());
      auto* r = world().CreateObject("built")->AddComponent<Recorder>();
      // Set while the hooks are still held back, which is why Awake and OnEnable are in the log
      // this time.
      r->out = log;
      r->id = "b";
    }
    EXPECT_TRUE(world().building());
    EXPECT_TRUE(log->empty()) << "Awake waits for the outermost build";
    throw std::runtime_error("bad prefab");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(world().building());
  Frames(1);
  EXPECT_EQ(*log, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "b:Update", "b:LateUpdate"}));
}

}  // namespace
