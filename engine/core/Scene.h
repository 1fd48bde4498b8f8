#pragma once
// Scenes by name and build index. A load replaces the current scene at the end of the frame; objects marked
// with DontDestroyOnLoad stay. An asynchronous load reports progress up to 0.9 and waits there while its
// activation is held.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Scene {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return handle != 0; }
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void SetAllowSceneActivation(bool allow) { allow_ = allow; }

private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
    bool allow_ = true;
};

class SceneManager {
public:
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
    /// Unknown names and indices are logged and change nothing (the call returns false).
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    /// Null (and an error logged) for a scene the build does not hold.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
};

} // namespace engine
