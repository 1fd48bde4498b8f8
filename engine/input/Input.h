#pragma once
// Player input as the game reads it: one primary pointer (mouse or first touch) in screen pixels with the
// origin at the bottom left, touches, and keys. Backends, the scenario runner and tests feed events with the
// Queue* calls; they take effect at the input phase of the next frame, so "went down this frame" means the
// same thing whoever produced the event.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"

namespace engine {

enum class KeyCode : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Return,
    Escape,
    Space,
    Backspace,
    Tab,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// "P", "F9", "Return", "Escape", "7", "a" ... (letters either case) to a key; false when unknown.
bool KeyFromName(std::string_view name, KeyCode& key);
std::string KeyName(KeyCode key);

enum class PointerAction { Down, Move, Up };

/// The world's input state, made at the first use and updated in the input phase.
class InputState : public WorldService {
public:
    explicit InputState(World& world);

    void QueuePointer(PointerAction action, glm::vec2 position);
    void QueueKey(KeyCode key, bool down);
    /// Text typed (already composed by the platform), delivered to the focused input field.
    void QueueText(std::string text);

    glm::vec2 pointerPosition() const { return position_; }
    bool held() const { return held_; }
    bool wentDown() const { return wentDown_; }
    bool wentUp() const { return wentUp_; }
    int touchCount() const { return held_ ? 1 : 0; }
    bool KeyHeld(KeyCode key) const { return keys_[Index(key)].held; }
    bool KeyWentDown(KeyCode key) const { return keys_[Index(key)].down; }
    bool KeyWentUp(KeyCode key) const { return keys_[Index(key)].up; }
    const std::string& textThisFrame() const { return text_; }
    /// Where the pointer went down and up this frame (valid when wentDown/wentUp).
    glm::vec2 downPosition() const { return downPosition_; }
    glm::vec2 upPosition() const { return upPosition_; }

    /// Asks the platform for text input (a phone shows its keyboard) for as long as `wanted` answers true;
    /// a new request replaces the last. The window backend asks once a frame and starts or stops it.
    void RequestTextInput(std::function<bool()> wanted) { textInputWanted_ = std::move(wanted); }
    bool textInputWanted() const { return textInputWanted_ && textInputWanted_(); }

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct Queued {
        enum Kind { Pointer, Key, Text } kind = Pointer;
        PointerAction action{};
        glm::vec2 position{};
        KeyCode key{};
        bool down = false;
        std::string text;
    };
    static int Index(KeyCode key) {
        int i = static_cast<int>(key);
        return i > 0 && i < static_cast<int>(KeyCode::Count) ? i : 0;
    }
    void BeginFrame();

    std::vector<Queued> queue_;
    glm::vec2 position_{0, 0}, downPosition_{0, 0}, upPosition_{0, 0};
    bool held_ = false, wentDown_ = false, wentUp_ = false;
    KeyState keys_[static_cast<int>(KeyCode::Count)];
    std::string text_;
    std::function<bool()> textInputWanted_;
};

/// The game's view of the current world's input.
class Input {
public:
    static glm::vec2 mousePosition() { return State().pointerPosition(); }
    /// Button 0 is the primary pointer; other buttons are never held.
    static bool GetMouseButton(int button) { return button == 0 && State().held(); }
    static bool GetMouseButtonDown(int button) { return button == 0 && State().wentDown(); }
    static bool GetMouseButtonUp(int button) { return button == 0 && State().wentUp(); }
    static int touchCount() { return State().touchCount(); }
    static bool GetKey(KeyCode key) { return State().KeyHeld(key); }
    static bool GetKeyDown(KeyCode key) { return State().KeyWentDown(key); }
    static bool GetKeyUp(KeyCode key) { return State().KeyWentUp(key); }
    static const std::string& inputString() { return State().textThisFrame(); }

    static InputState& State() { return World::Current().Service<InputState>(); }
};

} // namespace engine
