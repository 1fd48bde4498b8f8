// The input service's wish for text input: on while an input field has the focus, off however it loses it,
// so a phone's keyboard shows only for typing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/UiFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class TextInputRequestTest : public ui_test::UiTest {
protected:
    InputField* MakeField(const std::string& name, glm::vec2 at) {
        auto* field = MakeImage(name, root(), at, {400, 100})->gameObject()->AddComponent<InputField>();
        field->textComponent =
            MakeRect("Text", field->transform(), {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
        return field;
    }
    bool wanted() { return input().textInputWanted(); }
    void PressKey(KeyCode key) {
        input().QueueKey(key, true);
        world->Frame(kFrame);
        input().QueueKey(key, false);
        world->Frame(kFrame);
    }

    static constexpr glm::vec2 kField{270, 480}; // the first field's centre in pixels
    static constexpr glm::vec2 kOther{270, 680}; // the second field's
    static constexpr glm::vec2 kNothing{20, 20};
};

TEST_F(TextInputRequestTest, WantedWhileAFieldHasTheFocusAndNotAfterItLosesIt) {
    struct Case {
        std::string how;
        std::function<void(InputField&)> lose;
    };
    const std::vector<Case> cases = {
        {"Return", [this](InputField&) { PressKey(KeyCode::Return); }},
        {"a press on nothing", [this](InputField&) { Tap(kNothing); }},
        {"DeactivateInputField", [](InputField& f) { f.DeactivateInputField(); }},
        {"switched off", [](InputField& f) { f.SetEnabled(false); }},
        {"its object inactive", [](InputField& f) { f.gameObject()->SetActive(false); }},
        {"no longer interactable",
         [this](InputField& f) {
             f.SetInteractable(false);
             world->Frame(kFrame);
         }},
        {"destroyed",
         [this](InputField& f) {
             engine::Destroy(f.gameObject());
             world->Frame(kFrame);
         }},
    };
    for (const Case& c : cases) {
        InputField* field = MakeField("Field " + c.how, {0, 0});
        const Ref<InputField> kept = field;
        Tap(kField);
        ASSERT_TRUE(field->isFocused()) << c.how;
        EXPECT_TRUE(wanted()) << c.how;
        c.lose(*field);
        EXPECT_FALSE(wanted()) << "after " << c.how;
        if (InputField* left = kept.get()) engine::Destroy(left->gameObject()); // make room for the next
        world->Frame(kFrame);
    }
}

TEST_F(TextInputRequestTest, FocusMovingBetweenFieldsKeepsItWanted) {
    EXPECT_FALSE(wanted()); // nothing asked yet
    InputField* first = MakeField("First", {0, 0});
    InputField* second = MakeField("Second", {0, 400});
    Tap(kField);
    Tap(kOther);
    EXPECT_TRUE(second->isFocused());
    EXPECT_TRUE(wanted());
    // The first field, no longer focused, ending its edit again changes nothing.
    first->DeactivateInputField();
    EXPECT_TRUE(wanted());
    second->ActivateInputField(); // already focused
    EXPECT_TRUE(wanted());
    PressKey(KeyCode::Return);
    EXPECT_FALSE(wanted());
    // A field that cannot be used does not take the focus, nor ask.
    first->SetInteractable(false);
    first->ActivateInputField();
    EXPECT_FALSE(wanted());
}

} // namespace
