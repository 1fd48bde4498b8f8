#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// The first `limit` characters of `s` (all of it when limit is 0 or more than it has).
std::string Truncate(std::string s, int limit) {
    if (limit <= 0) return s;
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (count == static_cast<size_t>(limit)) {
            s.resize(i);
            break;
        }
        ++count;
    }
    return s;
}

void RemoveLastCharacter(std::string& s) {
    while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

} // namespace

void InputField::SetText(std::string text) { Change(Truncate(std::move(text), characterLimit)); }

void InputField::Change(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ShowText();
    onValueChanged.Invoke(*this, "onValueChanged", text_);
}

void InputField::ShowText() {
    if (Text* shown = textComponent.get()) shown->SetText(text_);
}

bool InputField::isFocused() const {
    const World* world = World::CurrentOrNull();
    const UISystem* ui = world ? world->FindService<UISystem>() : nullptr;
    return ui && ui->focusedField() == this;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    World& world = World::Current();
    world.Service<UISystem>().SetFocus(this);
    // The platform's text input stays on while this field keeps the focus, however it loses it later (a
    // press elsewhere, Return, another field, being switched off or destroyed).
    world.Service<InputState>().RequestTextInput([field = Ref<InputField>(this)] {
        const InputField* f = field.get();
        return f && f->isFocused();
    });
}

void InputField::DeactivateInputField() {
    if (isFocused()) World::Current().Service<UISystem>().SetFocus(nullptr);
}

void InputField::ApplyTyping(const std::string& typed, bool backspace, bool enter) {
    std::string next = text_;
    // Control characters (newlines, tabs, escapes) are not part of a one-line field.
    for (unsigned char c : typed)
        if (c >= 0x20 && c != 0x7F) next.push_back(static_cast<char>(c));
    next = Truncate(std::move(next), characterLimit);
    if (backspace) RemoveLastCharacter(next);
    Change(std::move(next));
    if (enter) DeactivateInputField();
}

void InputField::OnDisable() {
    World* world = World::CurrentOrNull();
    if (UISystem* ui = world ? world->FindService<UISystem>() : nullptr) ui->DropFocus(*this);
}

void InputField::VisitRefs(RefVisitor& visitor) {
    visitor.optional("textComponent", textComponent);
    onValueChanged.VisitRefs(visitor, "onValueChanged");
    onEndEdit.VisitRefs(visitor, "onEndEdit");
}

} // namespace engine
