// Pointer presses on world objects: the nearest collider under the pointer hears the press, the same object
// hears the release wherever it happens, and the rules on what can be pressed hold.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerMessages.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Each message becomes one line made of the object's name and the word, such as "Near down". Note
// dereferences log, so it must be set before a message can arrive.
class Recorder : public Component {
public:
    Log* log = nullptr;
    bool throws = false;
    void OnPointerDown() override { Note("down"); }
    void OnPointerUp() override { Note("up"); }

private:
    // The line is added before the throw, so a failing handler still proves that it was called.
    void Note(const char* what) {
        log->push_back(name() + " " + what);
        if (throws) throw std::runtime_error("handler failed");
    }
};

// The ray through kCentre runs along +Z through both boxes, while the one through kBeside misses
// both.
const glm::vec2 kCentre{270, 480};
const glm::vec2 kBeside{10, 10};

class PointerMessagesTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Build();
    }

public: // the case tables arrange scenes through these
    // A camera at z = -10 looking along +Z at two unit boxes in line: Near at z = 0, Far at z = 5. Far is
    // made first, so hierarchy order alone would pick it.
    void Build() {
        // The service belongs to one world, so a rebuilt world needs its own install.
        PointerMessages::Install(*world);
        camera = GameObject::Create("Main Camera");
        // The tag is what presses look for: the "no main camera" case only changes the tag, and
        // nothing is reached any more.
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        far = MakeBox("Far", 5);
        near = MakeBox("Near", 0);
    }
    // The old world is gone before the new one is made, so there are never two at once. The log is
    // cleared after that, which also drops anything written while the old world went down. Build
    // then replaces the camera, near and far pointers, which would otherwise dangle.
    void Rebuild() {
        world.reset();
        world = std::make_unique<World>();
        log.clear();
        Build();
    }
    GameObject* MakeBox(const char* name, float z) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({0, 0, z});
        object->AddComponent<BoxCollider>();
        // All recorders write to the one log, so its order is the order of calls across objects as
        // well as within one.
        object->AddComponent<Recorder>()->log = &log;
        return object;
    }
    // Only queues the event; handlers run in the next Frame. Tests that need several events in one
    // frame call this and then run the frame themselves, where Step would give each event its own
    // frame.
    void Pointer(PointerAction action, glm::vec2 at) {
        world->Service<InputState>().QueuePointer(action, at);
    }
    void Step(PointerAction action, glm::vec2 at) {
        Pointer(action, at);
        world->Frame(kFrame);
    }

    Log log;
    GameObject* camera = nullptr;
    GameObject* near = nullptr;
    GameObject* far = nullptr;
};

TEST_F(PointerMessagesTest, NearestColliderObjectHearsDownThenUp) {
    Step(PointerAction::Down, kCentre);
    EXPECT_EQ(log, (Log{"Near down"}));
    EXPECT_EQ(world->Service<PointerMessages>().pressed(), near);
    // Holding without new events must neither repeat the press nor forget the pressed object.
    world->StepFrames(3, kFrame);
    Step(PointerAction::Up, kCentre);
    EXPECT_EQ(log, (Log{"Near down", "Near up"}));
    EXPECT_EQ(world->Service<PointerMessages>().pressed(), nullptr);
}

TEST_F(PointerMessagesTest, WhatThePressReaches) {
    struct Case {
        const char* what;
        // Called after Rebuild with the fixture as its argument, so a case reads the near and
        // camera pointers of its own scene and not those of an earlier world.
        std::function<void(PointerMessagesTest&)> arrange;
        glm::vec2 at;
        Log want;
    };
    const std::vector<Case> cases = {
        {"in line", [](PointerMessagesTest&) {}, kCentre, {"Near down", "Near up"}},
        {"nothing under the pointer", [](PointerMessagesTest&) {}, kBeside, {}},
        {"near object inactive",
         [](PointerMessagesTest& t) { t.near->SetActive(false); },
         kCentre,
         {"Far down", "Far up"}},
        {"near collider disabled",
         [](PointerMessagesTest& t) { t.near->GetComponent<BoxCollider>()->SetEnabled(false); },
         kCentre,
         {"Far down", "Far up"}},
        {"near collider a trigger",
         [](PointerMessagesTest& t) { t.near->GetComponent<BoxCollider>()->SetIsTrigger(true); },
         kCentre,
         {"Near down", "Near up"}},
        {"no main camera", [](PointerMessagesTest& t) { t.camera->SetTag("Untagged"); }, kCentre, {}},
        {"camera inside a big box",
         [](PointerMessagesTest& t) {
             // The room is centred on the camera and reaches from z = -35 to z = 15, so the ray
             // starts inside it. A box around the ray's origin must not count as the nearest hit,
             // or it would swallow every press.
             t.MakeBox("Room", -10)->GetComponent<BoxCollider>()->SetSize({50, 50, 50});
         },
         kCentre,
         {"Near down", "Near up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases switch off or retag objects, so each one starts from a fresh scene.
        Rebuild();
        c.arrange(*this);
        Step(PointerAction::Down, c.at);
        Step(PointerAction::Up, c.at);
        EXPECT_EQ(log, c.want);
    }
}

TEST_F(PointerMessagesTest, ReleaseGoesToThePressedObjectWhereverThePointerIs) {
    Step(PointerAction::Down, kCentre);
    // The pointer leaves the box while held; the release below must follow the object that was
    // pressed and not pick again at kBeside.
    Step(PointerAction::Move, kBeside);
    Step(PointerAction::Up, kBeside);
    EXPECT_EQ(log, (Log{"Near down", "Near up"}));

    // Pressed beside everything, released over an object: nobody hears either.
    log.clear();
    Step(PointerAction::Down, kBeside);
    Step(PointerAction::Up, kCentre);
    EXPECT_EQ(log, Log{});
}

TEST_F(PointerMessagesTest, ReleaseOfAnObjectGoneOrSwitchedOffReachesNobody) {
    Step(PointerAction::Down, kCentre);
    Destroy(near);
    world->Frame(kFrame);
    Step(PointerAction::Up, kCentre);
    EXPECT_EQ(log, (Log{"Near down"}));

    log.clear();
    // Near has been destroyed, so the same point now reaches Far.
    Step(PointerAction::Down, kCentre);
    // No frame runs between this and queueing the release, so the active state has to be checked
    // when the release is delivered.
    far->SetActive(false);
    Step(PointerAction::Up, kCentre);
    EXPECT_EQ(log, (Log{"Far down"}));
}

TEST_F(PointerMessagesTest, PressAndReleaseInOneFrameArriveInOrder) {
    Pointer(PointerAction::Down, kCentre);
    Pointer(PointerAction::Up, kCentre);
    world->Frame(kFrame);
    EXPECT_EQ(log, (Log{"Near down", "Near up"}));

    // Held, then released and pressed again elsewhere within one frame.
    log.clear();
    Step(PointerAction::Down, kCentre);
    Pointer(PointerAction::Up, kCentre);
    // The release belongs to Near, pressed a frame earlier, and the new press hits nothing. Each
    // event needs its own position and turn: handling just the latest one would lose "Near up" or
    // leave Near pressed.
    Pointer(PointerAction::Down, kBeside);
    world->Frame(kFrame);
    EXPECT_EQ(log, (Log{"Near down", "Near up"}));
    EXPECT_EQ(world->Service<PointerMessages>().pressed(), nullptr);
}

TEST_F(PointerMessagesTest, EveryEnabledComponentIsCalledEvenWhenOneThrows) {
    // Set while Near has a single Recorder, so the first of the three is the one that throws.
    near->GetComponent<Recorder>()->throws = true;
    auto* disabled = near->AddComponent<Recorder>();
    disabled->log = &log;
    disabled->SetEnabled(false);
    auto* last = near->AddComponent<Recorder>();
    last->log = &log;
    Step(PointerAction::Down, kCentre);
    Step(PointerAction::Up, kCentre);
    // Two lines for each message: one from the recorder that throws and one from the last. The
    // disabled one between them adds nothing.
    EXPECT_EQ(log, (Log{"Near down", "Near down", "Near up", "Near up"}));
    EXPECT_TRUE(Debug::Contains("OnPointerDown on 'Near' failed: handler failed"));
    EXPECT_TRUE(Debug::Contains("OnPointerUp on 'Near' failed: handler failed"));
}

TEST_F(PointerMessagesTest, PickerCanBeReplacedAndPickSendsNothing) {
    auto& messages = world->Service<PointerMessages>();
    EXPECT_EQ(messages.Pick(kCentre), near);
    EXPECT_EQ(messages.Pick(kBeside), nullptr);

    Ray seen;
    messages.SetPicker([&](const Ray& ray) {
        seen = ray;
        return far;
    });
    // The replacement decides alone: kBeside lies over nothing, yet Far is returned.
    EXPECT_EQ(messages.Pick(kBeside), far);
    Step(PointerAction::Down, kCentre);
    // A single line also shows that the earlier Pick calls sent no message.
    EXPECT_EQ(log, (Log{"Far down"}));
    EXPECT_NEAR(seen.direction.z, 1, 1e-6);

    // A picker that throws counts as a miss, and its reason goes to the log instead of reaching
    // the caller.
    messages.SetPicker([](const Ray&) -> GameObject* { throw std::runtime_error("no physics"); });
    EXPECT_EQ(messages.Pick(kCentre), nullptr);
    EXPECT_TRUE(Debug::Contains("no physics"));
    // An empty function brings the built-in collider picker back.
    messages.SetPicker({});
    EXPECT_EQ(messages.Pick(kCentre), near);
}

} // namespace
