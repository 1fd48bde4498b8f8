#pragma once
// Sits on the main camera: picks which virtual camera steers the view for each screen, and blends the
// main camera's projection between the home screen's orthographic look and the perspective of the game
// and upgrade screens. Every blend lasts 2 s of game time and stands still while the game is paused.
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/platform/VirtualCamera.h"
#include "engine/render/Camera.h"

class CameraManager : public engine::Component {
public:
    static inline engine::Ref<CameraManager> instance;
    /// Built at the first frame from the screen's aspect.
    glm::mat4 ortho{1.0f};
    glm::mat4 perspective{1.0f};
    /// Vertical field of view of `perspective`, in degrees.
    float fov = 60;
    float near = 0.3f;
    float far = 1000;
    /// Half the height of the orthographic view.
    float orthographicSize = 50;
    /// Screen width over height, taken at the first frame.
    float aspect = 0;
    bool orthoOn = false;
    /// Every virtual camera of the scene at the first frame.
    std::vector<engine::Ref<engine::VirtualCamera>> cameras;
    engine::Ref<engine::VirtualCamera> homeScreenCamera;
    /// Given the view when a level is quit.
    engine::Ref<engine::VirtualCamera> homeScreenStartCamera;
    engine::Ref<engine::VirtualCamera> gameScreenCamera;
    engine::Ref<engine::VirtualCamera> upgradeScreenCamera;
    /// Game views by tower height: entry n - 1 frames a tower of n buildings.
    std::vector<engine::Ref<engine::VirtualCamera>> gameScreenVirtualCameras;
    /// Lens of the virtual camera last given priority; a blend to `perspective` ends at this angle.
    float currentCameraFov = 0;

    void Awake() override;
    void Start() override;

    /// `cam` gets `priority`, every other camera of `cameras` gets 0.
    void SetVirtualCameraPriority(engine::Ref<engine::VirtualCamera> cam, int priority);
    /// The game view for a tower of `n` buildings gets priority 10, the other game views 0; cameras
    /// outside that list keep theirs. A tower taller than the list gets the last (tallest) view; 0 or less
    /// chooses none.
    void GameScreenCameraPriority(int n);
    /// Cancels a running blend and starts one from the camera's current projection to `targetMatrix`;
    /// `duration` is not used, every blend lasts 2 s.
    engine::Coroutine BlendToMatrix(glm::mat4 targetMatrix, float duration);
    /// Element by element from `from` to `to`, `time` clamped to 0..1.
    static glm::mat4 MatrixLerp(const glm::mat4& from, const glm::mat4& to, float time);
    engine::Routine LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration);

    void VisitRefs(engine::RefVisitor& visitor) override;
};
