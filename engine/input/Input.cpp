/*
 * Collects pointer, key and text events in one queue and applies them together, in arrival order,
 * when the world runs its input phase. What is read during the rest of the frame therefore stays
 * fixed, and events queued after that wait for the next frame. The two name functions convert
 * between key codes and text, with the parser using the formatter as its table for longer names.
 */
#include "engine/input/Input.h"

#include <cctype>

namespace engine {

// Single letters match in either case, so "a" and "A" give the same key, but longer names must
// match KeyName's spelling exactly. On failure `key` is left untouched.
bool KeyFromName(std::string_view name, KeyCode& key) {
    if (name.size() == 1) {
        const char c = name[0];
        // The cast matters because isalpha is undefined for negative char values.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            key = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (std::toupper(c) - 'A'));
            return true;
        }
        if (c >= '0' && c <= '9') {
            key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
            return true;
        }
    }
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (KeyName(static_cast<KeyCode>(i)) == name) {
            key = static_cast<KeyCode>(i);
            return true;
        }
    return false;
}

std::string KeyName(KeyCode key) {
    const int i = static_cast<int>(key);
    // Relies on KeyCode::A being 1 and the letters being consecutive: C is 3, so 'A' + 2 gives
    // 'C'.
    if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('A' + (i - 1)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(1, static_cast<char>('0' + (i - static_cast<int>(KeyCode::Alpha0))));
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
        return "F" + std::to_string(i - static_cast<int>(KeyCode::F1) + 1);
    switch (key) {
    case KeyCode::Return:
        return "Return";
    case KeyCode::Escape:
        return "Escape";
    case KeyCode::Space:
        return "Space";
    case KeyCode::Backspace:
        return "Backspace";
    case KeyCode::Tab:
        return "Tab";
    case KeyCode::Delete:
        return "Delete";
    case KeyCode::LeftArrow:
        return "LeftArrow";
    case KeyCode::RightArrow:
        return "RightArrow";
    case KeyCode::UpArrow:
        return "UpArrow";
    case KeyCode::DownArrow:
        return "DownArrow";
    default:
        return "None";
    }
}

InputState::InputState(World& world) {
    // The hook keeps a raw `this`, so this object must outlive every frame the world runs.
    world.AddPhaseHook(Phase::Input, [this] { BeginFrame(); });
}

void InputState::QueuePointer(PointerAction action, glm::vec2 position) {
    Queued q;
    q.kind = Queued::Pointer;
    q.action = action;
    q.position = position;
    queue_.push_back(std::move(q));
}

void InputState::QueueKey(KeyCode key, bool down) {
    Queued q;
    q.kind = Queued::Key;
    q.key = key;
    q.down = down;
    queue_.push_back(std::move(q));
}

void InputState::QueueText(std::string text) {
    Queued q;
    q.kind = Queued::Text;
    q.text = std::move(text);
    queue_.push_back(std::move(q));
}

void InputState::BeginFrame() {
    // Down and up flags last one frame, while held state carries over.
    wentDown_ = wentUp_ = false;
    for (auto& k : keys_) k.down = k.up = false;
    text_.clear();
    std::vector<Queued> events;
    events.swap(queue_);
    for (auto& e : events) {
        switch (e.kind) {
        case Queued::Pointer:
            position_ = e.position;
            // A second press while held is ignored, so downPosition_ keeps the point where the
            // press began.
            if (e.action == PointerAction::Down && !held_) {
                held_ = true;
                wentDown_ = true;
                downPosition_ = e.position;
            } else if (e.action == PointerAction::Up && held_) {
                held_ = false;
                wentUp_ = true;
                upPosition_ = e.position;
            }
            break;
        case Queued::Key: {
            KeyState& k = keys_[Index(e.key)];
            // Repeated down events don't count as new presses. A press and release in one batch
            // sets both down and up, and ends with held false.
            if (e.down && !k.held) k.down = true;
            if (!e.down && k.held) k.up = true;
            k.held = e.down;
            // Slot 0 is wiped so that an event landing there leaves no state behind.
            keys_[0] = {};
            break;
        }
        case Queued::Text:
            text_ += e.text;
            break;
        }
    }
}

} // namespace engine
