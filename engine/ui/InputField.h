#pragma once
// A one-line text input. A click focuses it (ending the edit of the field focused before); while focused it
// takes the typed text, Backspace removes the last character and Return ends the edit. Its text component
// shows the text. While it has the focus it asks the platform for text input (a phone's keyboard).
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField final : public Selectable {
public:
    InputField() = default;
    InputField(const InputField&) = default;

    const std::string& text() const { return text_; }
    /// Cut to characterLimit; a change is reported to onValueChanged.
    void SetText(std::string text);

    Ref<Text> textComponent;
    /// Most characters (not bytes) the text may hold; 0 for no limit.
    int characterLimit = 0;
    UIEvent<std::string> onValueChanged;
    /// The edit ended: Return, a press elsewhere, or focus moved to another field.
    UIEvent<std::string> onEndEdit;

    bool isFocused() const;
    void ActivateInputField();
    /// Ends the edit (onEndEdit) when focused.
    void DeactivateInputField();

    /// Applies one frame of typing while focused (the UI system calls it at the input phase).
    void ApplyTyping(const std::string& typed, bool backspace, bool enter);

    void OnPointerClick() override { ActivateInputField(); }
    void Start() override { ShowText(); }
    void OnDisable() override;
    void VisitRefs(RefVisitor& visitor) override;

private:
    friend class UISystem;
    void Change(std::string text);
    void ShowText();

    std::string text_;
};

} // namespace engine
