// The camera rig: the brain follows the live virtual camera of highest priority (the latest set wins a
// tie), the camera manager picks views per screen and blends the projection over 2 s of game time, and the
// 3D-world camera follows the main camera only in frames where it moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Script/CameraManager.h"
#include "Script/FollowMainCamera.h"
#include "engine/platform/CameraBrain.h"
#include "engine/platform/Screen.h"
#include "engine/platform/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

::testing::AssertionResult SameMatrix(const glm::mat4& actual, const glm::mat4& expected,
                                      float tolerance = 1e-5f) {
    // glm indexes columns first, so the message names column, then row. The tolerance is an
    // absolute difference per element; 0 demands equal values.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(actual[c][r] - expected[c][r]) > tolerance)
                return ::testing::AssertionFailure() << "element [" << c << "][" << r << "] is "
                                                     << actual[c][r] << ", expected " << expected[c][r];
    return ::testing::AssertionSuccess();
}

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product. The cap at 1 keeps rounding from handing acos a value outside its range, which gives
// NaN. For a 30 degree turn the dot is about 0.966, the cosine of 15 degrees, and doubling the
// angle gives 30.
float DegreesBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// BuildRig wires the rig and runs one frame; the tests then change priorities or start blends,
// step frames, and compare the cameras with the views and with matrices computed here. A frame is
// 1/64 s of game time, so a 2 s blend takes 128 of them.
class CameraRigTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetResolution(540, 960, false);
    }

    // Sets the priority even when it is 0. The act of setting matters as well as the value, since
    // the latest set wins a tie.
    VirtualCamera* MakeView(const std::string& name, glm::vec3 position, float fov, int priority = 0) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* view = object->AddComponent<VirtualCamera>();
        view->fieldOfView = fov;
        view->SetPriority(priority);
        return view;
    }

    // The scene's rig: the main camera with its brain and manager, the views, and the follower.
    void BuildRig() {
        home = MakeView("HomeCam", {0, 20, -40}, 60, 10);
        homeStart = MakeView("HomeStartCam", {0, 25, -45}, 60);
        upgrade = MakeView("UpgradeCam", {10, 5, -20}, 50);
        // The game views stand at heights 10, 15 and 20. Of the three only the second has a 40
        // degree lens, so a test can tell by the lens that it was chosen.
        for (int i = 0; i < 3; ++i)
            views.push_back(
                MakeView("GameCam" + std::to_string(i + 1), {0, 10.0f + 5 * i, -30}, i == 1 ? 40 : 60));

        GameObject* mainObject = GameObject::Create("Main Camera");
        mainObject->SetTag("MainCamera");
        mainCamera = mainObject->AddComponent<Camera>();
        mainObject->AddComponent<CameraBrain>();
        manager = mainObject->AddComponent<CameraManager>();
        manager->homeScreenCamera = home;
        manager->homeScreenStartCamera = homeStart;
        manager->upgradeScreenCamera = upgrade;
        for (VirtualCamera* v : views) manager->gameScreenVirtualCameras.emplace_back(v);

        GameObject* followObject = GameObject::Create("World3DCamera");
        followCamera = followObject->AddComponent<Camera>();
        follower = followObject->AddComponent<FollowMainCamera>();
        follower->mainCamera = mainCamera;
        follower->world3DCamera = followCamera;
        world->Frame(kFrame);
    }

    glm::mat4 Perspective(float fov) const {
        return Camera::PerspectiveMatrix(fov, 540.0f / 960.0f, 0.3f, 1000);
    }

    // The world owns these objects; the pointers are null until BuildRig and become stale when the
    // world is replaced.
    VirtualCamera* home = nullptr;
    VirtualCamera* homeStart = nullptr;
    VirtualCamera* upgrade = nullptr;
    std::vector<VirtualCamera*> views;
    Camera* mainCamera = nullptr;
    Camera* followCamera = nullptr;
    CameraManager* manager = nullptr;
    FollowMainCamera* follower = nullptr;
};

TEST_F(CameraRigTest, BrainFollowsTheHighestLiveViewAndTheLatestSetWinsATie) {
    Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject()->AddComponent<CameraBrain>();
    camera->transform()->SetPosition({1, 2, 3});
    world->Frame(kFrame);
    EXPECT_EQ(camera->transform()->position(), glm::vec3(1, 2, 3)); // no view: left alone

    VirtualCamera* a = MakeView("A", {10, 0, 0}, 40, 10);
    VirtualCamera* b = MakeView("B", {20, 0, 0}, 70, 5);
    a->transform()->SetEulerAngles({30, 90, 0});
    a->orthographicSize = 12;
    struct Step {
        VirtualCamera* set;
        int priority;
        float x;
    };
    // A starts at 10 and B at 5. B set to 10 wins the tie as the latest; A set to 10 again, its
    // value unchanged, takes it back. B leads alone at 11 and loses at 9, then A drops to 9 and
    // wins that tie until B is set to 9 once more.
    const std::vector<Step> steps = {
        {nullptr, 0, 10}, {b, 10, 20}, {a, 10, 10}, {a, 10, 10},
        {b, 11, 20},      {b, 9, 10},  {a, 9, 10},  {b, 9, 20},
    };
    for (const Step& s : steps) {
        if (s.set) s.set->SetPriority(s.priority);
        world->Frame(kFrame);
        EXPECT_EQ(camera->transform()->position().x, s.x)
            << "after setting " << (s.set ? s.set->name() : "-");
    }
    a->SetPriority(50);
    world->Frame(kFrame);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 12);
    EXPECT_LT(DegreesBetween(camera->transform()->rotation(), a->transform()->rotation()), 0.01f);
    // A view switched off no longer steers, however high its priority; with none live the camera stays.
    a->gameObject()->SetActive(false);
    world->Frame(kFrame);
    // A still has priority 50 but its object is inactive, so B leads with 9.
    EXPECT_EQ(camera->transform()->position().x, 20);
    b->SetEnabled(false);
    world->Frame(kFrame);
    // Disabling the component counts as not live too. The camera stays where B left it and does
    // not return to its first position.
    EXPECT_EQ(camera->transform()->position().x, 20);
}

TEST_F(CameraRigTest, FirstFrameBuildsTheMatricesAndGivesTheHomeViewPriority) {
    BuildRig();
    EXPECT_TRUE(SameMatrix(manager->ortho, Camera::OrthographicMatrix(50, 540.0f / 960.0f, 0.3f, 1000)));
    EXPECT_TRUE(SameMatrix(manager->perspective, Perspective(60)));
    EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(), manager->ortho));
    EXPECT_TRUE(SameMatrix(followCamera->projectionMatrix(), follower->ortho));
    EXPECT_EQ(manager->cameras.size(), 6u);
    EXPECT_EQ(home->Priority(), 10);
    for (VirtualCamera* v : {homeStart, upgrade, views[0], views[1], views[2]}) EXPECT_EQ(v->Priority(), 0);
    EXPECT_EQ(mainCamera->transform()->position(), home->transform()->position());
    EXPECT_EQ(CameraManager::instance.get(), manager);
    EXPECT_EQ(FollowMainCamera::Instance.get(), follower);
}

TEST_F(CameraRigTest, GameViewPriorityFollowsTheTowerHeight) {
    BuildRig();
    // Heights count from 1, so 2 picks views[1].
    manager->GameScreenCameraPriority(2);
    EXPECT_EQ(views[1]->Priority(), 10);
    EXPECT_FLOAT_EQ(manager->currentCameraFov, 40);
    EXPECT_EQ(home->Priority(), 10); // outside the list: kept, but the game view was set last
    world->Frame(kFrame);
    EXPECT_EQ(mainCamera->transform()->position(), views[1]->transform()->position());

    // Height 0 picks no game view: all three drop to 0, the remembered lens stays at 40, and home,
    // still at 10, leads again.
    manager->GameScreenCameraPriority(0);
    for (VirtualCamera* v : views) EXPECT_EQ(v->Priority(), 0);
    EXPECT_FLOAT_EQ(manager->currentCameraFov, 40);
    world->Frame(kFrame);
    EXPECT_EQ(mainCamera->transform()->position(), home->transform()->position());

    manager->GameScreenCameraPriority(7); // taller than the list: the tallest view
    EXPECT_EQ(views[2]->Priority(), 10);
    EXPECT_EQ(views[1]->Priority(), 0);

    // Unlike the tower-height call, this one clears every other view, home included.
    manager->SetVirtualCameraPriority(upgrade, 10);
    EXPECT_FLOAT_EQ(manager->currentCameraFov, 50);
    for (VirtualCamera* v : {home, homeStart, views[0], views[1], views[2]}) EXPECT_EQ(v->Priority(), 0);
    EXPECT_EQ(upgrade->Priority(), 10);
}

TEST_F(CameraRigTest, BlendToPerspectiveEndsAtTheLensOfTheLastViewGivenPriority) {
    // The stored perspective has a 60 degree lens. With height 2 the blend ends on a 40 degree
    // one, which stays a hand-set matrix and leaves the flag alone. With height 1 the end equals
    // the stored matrix, so the camera drops the hand-set one and turns to its own perspective.
    struct Case {
        int towerHeight; // view 2 has a 40 degree lens, the others 60
        bool flagAfter;
        bool handSetAfter;
        float fovAfter;
    };
    for (const Case c : {Case{2, true, true, 40}, Case{1, false, false, 60}}) {
        SCOPED_TRACE(c.towerHeight);
        // The old world is gone before the next is made. BuildRig appends to views, so without the
        // clear below views[1] would point into the old world.
        world.reset();
        world = std::make_unique<World>();
        Screen::SetResolution(540, 960, false);
        views.clear();
        BuildRig();
        // A flag the platform had set: only the final switch of a blend to the stored perspective moves it.
        mainCamera->SetOrthographic(true);
        const glm::mat4 start = mainCamera->projectionMatrix();
        manager->GameScreenCameraPriority(c.towerHeight);
        manager->BlendToMatrix(manager->perspective, 0.5f);
        world->StepFrames(64, kFrame);
        // 64 frames are 1 s, half of the blend. For height 2 the target is already the 40 degree
        // matrix, not the stored 60 degree one passed in.
        EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(),
                               CameraManager::MatrixLerp(start, Perspective(c.fovAfter), 0.5f)));
        world->StepFrames(63, kFrame);
        EXPECT_TRUE(mainCamera->hasCustomProjection()); // 1/64 s short of the end
        world->Frame(kFrame);
        EXPECT_EQ(mainCamera->orthographic(), c.flagAfter);
        EXPECT_EQ(mainCamera->hasCustomProjection(), c.handSetAfter);
        EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(), Perspective(c.fovAfter)));
    }
}

TEST_F(CameraRigTest, TargetsWithinTheEqualityRuleOfThePerspectiveCountAsIt) {
    BuildRig();
    manager->GameScreenCameraPriority(2); // 40 degrees
    // The offset moves one element of the target away from the stored perspective; rebuilt says
    // whether the blend still treats it as that perspective and ends on the 40 degree lens, or
    // ends on the target as given.
    struct Case {
        float offset;
        bool rebuilt;
    };
    for (const Case c : {Case{1e-6f, true}, Case{1e-3f, false}}) {
        glm::mat4 target = manager->perspective;
        target[3][2] += c.offset;
        manager->BlendToMatrix(target, 0.5f);
        // One frame past the 128 of the blend, so only its end is compared.
        world->StepFrames(129, kFrame);
        EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(), c.rebuilt ? Perspective(40) : target, 1e-7f))
            << c.offset;
    }
}

TEST_F(CameraRigTest, ASecondBlendStartsFromWhereTheFirstHasGotAndTakesTwoSeconds) {
    BuildRig();
    manager->GameScreenCameraPriority(2);
    manager->BlendToMatrix(manager->perspective, 0.5f);
    world->StepFrames(64, kFrame); // 1 s in
    const glm::mat4 halfWay = CameraManager::MatrixLerp(manager->ortho, Perspective(40), 0.5f);
    EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(), halfWay));
    manager->BlendToMatrix(manager->ortho, 0.5f);
    // Checked before any frame: starting a blend must not move the projection.
    EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(), halfWay));
    // 128 frames after the first blend began. Had it still been running, it would have put the 40
    // degree perspective here; instead the second is half way from halfWay to the orthographic
    // matrix.
    world->StepFrames(64, kFrame); // where the first blend would have ended
    EXPECT_TRUE(
        SameMatrix(mainCamera->projectionMatrix(), CameraManager::MatrixLerp(halfWay, manager->ortho, 0.5f)));

    // Paused, a blend stands still.
    world->SetTimeScale(0);
    const glm::mat4 held = mainCamera->projectionMatrix();
    world->StepFrames(100, kFrame);
    EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(), held, 0));
    world->SetTimeScale(1);
    // The one second that was left before the pause. Ending on the orthographic matrix makes no
    // final switch, so the hand-set matrix remains.
    world->StepFrames(64, kFrame);
    EXPECT_TRUE(SameMatrix(mainCamera->projectionMatrix(), manager->ortho));
    EXPECT_TRUE(mainCamera->hasCustomProjection());
}

TEST_F(CameraRigTest, MatrixLerpClampsItsTime) {
    glm::mat4 from(1.0f), to(3.0f);
    to[0][1] = -2;
    EXPECT_TRUE(SameMatrix(CameraManager::MatrixLerp(from, to, -1), from, 0));
    EXPECT_TRUE(SameMatrix(CameraManager::MatrixLerp(from, to, 7), to, 0));
    // Each element moves on its own: 1 + 0.25 × (3 - 1) = 1.5, and 0 + 0.25 × (-2) = -0.5. Element
    // [1][0] is 0 at both ends, so it would show a swap of columns and rows.
    const glm::mat4 quarter = CameraManager::MatrixLerp(from, to, 0.25f);
    EXPECT_FLOAT_EQ(quarter[0][0], 1.5f);
    EXPECT_FLOAT_EQ(quarter[0][1], -0.5f);
    EXPECT_FLOAT_EQ(quarter[1][0], 0);
}

TEST_F(CameraRigTest, FollowerCopiesOnlyInFramesWhereTheMainCameraMoved) {
    BuildRig();
    Transform* followT = follower->transform();
    EXPECT_EQ(followT->position(), home->transform()->position());

    // The view turns, the main camera with it, but it does not move: the follower keeps its orientation.
    const glm::quat before = followT->rotation();
    home->transform()->SetEulerAngles({20, 10, 0});
    home->orthographicSize = 30;
    world->StepFrames(3, kFrame);
    // The main camera must have turned, or the unchanged follower below would prove nothing.
    EXPECT_NE(mainCamera->transform()->rotation(), before);
    EXPECT_EQ(followT->rotation(), before);
    EXPECT_NE(followCamera->orthographicSize(), 30);

    // The rig cuts to another view: the follower is there in that same frame, with the new orientation.
    upgrade->transform()->SetEulerAngles({5, -30, 0});
    upgrade->orthographicSize = 8;
    manager->SetVirtualCameraPriority(upgrade, 10);
    // One frame has to do: the brain must place the main camera before the follower compares
    // positions.
    world->Frame(kFrame);
    EXPECT_EQ(followT->position(), upgrade->transform()->position());
    EXPECT_LT(DegreesBetween(followT->rotation(), upgrade->transform()->rotation()), 0.01f);
    EXPECT_FLOAT_EQ(followCamera->orthographicSize(), 8);
    EXPECT_FALSE(followCamera->orthographic());

    // Its own blend takes the target as given: no lens rebuild, no final switch.
    manager->GameScreenCameraPriority(2);
    // The manager's lens is 40 degrees now, yet the follower must end exactly on its own stored
    // matrix.
    follower->BlendToMatrix(follower->perspective, 0.5f);
    world->StepFrames(129, kFrame);
    EXPECT_TRUE(SameMatrix(followCamera->projectionMatrix(), follower->perspective, 0));
    EXPECT_TRUE(followCamera->hasCustomProjection());
}

} // namespace
