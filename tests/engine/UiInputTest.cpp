/*
 * Drives the UI with queued pointer, key and text input and checks who receives it. The tests
 * build objects on the fixture's canvas, queue events at pixel positions and run frames, then read
 * click counters, logged lines, focus or slider values. Hit tests are also asked directly through
 * EventSystem::RaycastTop, which answers without a frame, while the pointer-over answer is read
 * after one. Button bindings are followed through failures, fixed arguments and copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using ui_test::UiTest;

namespace {

// Target for bindings made by method name. `order` is optional and is shared with a test's own
// vector, so calls from bindings and from runtime listeners end up in one sequence.
class Handler : public Component {
public:
    int calls = 0;
    std::vector<std::string>* order = nullptr;
    void OnPlayBtnClick() {
        ++calls;
        if (order) order->push_back("persistent");
    }
    void OnSelectGun(int n) {
        if (order) order->push_back("gun " + std::to_string(n));
    }
    void StopAudio(const std::string& name) {
        if (order) order->push_back("stop " + name);
    }
    // Bindings find a method by the string given here, and the registered signature decides which
    // argument fits: OnSelectGun needs an int, StopAudio a string, OnPlayBtnClick nothing.
    static void RegisterMethods(MethodTable& t) {
        t.Add<Handler, &Handler::OnPlayBtnClick>("OnPlayBtnClick");
        t.Add<Handler, &Handler::OnSelectGun>("OnSelectGun");
        t.Add<Handler, &Handler::StopAudio>("StopAudio");
    }
};

// Pixel centres at 540 x 960 (canvas scale 0.5) of the buttons built by BuildButtons.
const glm::vec2 kA{170, 480}, kB{370, 480}, kC{270, 680}, kD{270, 280}, kE{270, 880}, kOutside{270, 50};

// The buttons' listeners write into `counts` by address, so resetting its values is fine while the
// fixture itself has to stay in place. The button pointers are valid only after BuildButtons and
// only for the world it ran in.
class UiInputTest : public UiTest {
protected:
    struct Counts {
        int a = 0, b = 0, c = 0, d = 0, e = 0;
    };
    /// A and B side by side; C not interactable; D on an inactive object; E with its Button disabled.
    void BuildButtons() {
        // A's centre is 200 units left of the middle, which is pixel 270 - 100 = 170, and its 200
        // units of width cover pixels 120 to 220. B covers 320 to 420, so the two never overlap.
        a = MakeButton("A", root(), {-200, 0}, {200, 200}, &counts.a);
        b = MakeButton("B", root(), {200, 0}, {200, 200}, &counts.b);
        c = MakeButton("C", root(), {0, 400}, {200, 200}, &counts.c);
        c->SetInteractable(false);
        // D and E are not kept in members because no case changes them later; their counters only
        // have to stay at zero.
        MakeButton("D", root(), {0, -400}, {200, 200}, &counts.d)->gameObject()->SetActive(false);
        MakeButton("E", root(), {0, 800}, {200, 200}, &counts.e)->SetEnabled(false);
    }
    void PressKey(KeyCode key) {
        // Key down and key up are queued in separate frames, so the key is seen held for one frame
        // before it is let go.
        input().QueueKey(key, true);
        world->Frame(kFrame);
        input().QueueKey(key, false);
        world->Frame(kFrame);
    }

    Counts counts;
    Button *a = nullptr, *b = nullptr, *c = nullptr;
};

// Each case presses at one point and releases at another a frame later. The state of the button
// counts at both moments: C made interactable after the press gets no click, and neither does A
// when it is switched off or hidden before the release.
TEST_F(UiInputTest, AClickIsAPressAndAReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* name;
        glm::vec2 down, up;
        std::function<void()> between; // runs between the press and the release frames
        int a, b, c;
    } cases[] = {
        {"press and release on A", kA, kA, nullptr, 1, 0, 0},
        {"press on A, release on B", kA, kB, nullptr, 0, 0, 0},
        {"press on B, release on A", kB, kA, nullptr, 0, 0, 0},
        {"press on A, release outside", kA, kOutside, nullptr, 0, 0, 0},
        {"press outside, release on A", kOutside, kA, nullptr, 0, 0, 0},
        {"not interactable", kC, kC, nullptr, 0, 0, 0},
        {"made interactable after the press", kC, kC, [this] { c->SetInteractable(true); }, 0, 0, 0},
        {"made non-interactable before the release", kA, kA, [this] { a->SetInteractable(false); }, 0, 0, 0},
        {"object hidden before the release", kA, kA, [this] { a->gameObject()->SetActive(false); }, 0, 0, 0},
        {"inactive object", kD, kD, nullptr, 0, 0, 0},
        {"disabled button", kE, kE, nullptr, 0, 0, 0},
    };
    for (const Case& k : cases) {
        // The old world is destroyed first. Assigning the new one directly would construct it
        // while the old one still existed, because the right-hand side is evaluated before the old
        // pointer is released.
        world.reset();
        world = std::make_unique<World>();
        // The previous canvas went away with its world, and BuildButtons parents everything to it
        // through root(), so it has to be replaced before the buttons are made.
        canvas = MakeCanvas("Canvas", 0);
        counts = {};
        BuildButtons();
        Down(k.down);
        world->Frame(kFrame);
        // An empty std::function throws when called, and most cases pass nullptr here.
        if (k.between) k.between();
        Up(k.up);
        world->Frame(kFrame);
        EXPECT_EQ(counts.a, k.a) << k.name;
        EXPECT_EQ(counts.b, k.b) << k.name;
        EXPECT_EQ(counts.c, k.c) << k.name;
        EXPECT_EQ(counts.d + counts.e, 0) << k.name;
    }
    // Press and release within one frame still make one click; a later tap on C now counts.
    Down(kA);
    // Both events wait in the queue for the same frame. The last case of the loop clicked nothing,
    // so the counters are still zero and this click must bring A to exactly 1.
    Up(kA);
    world->Frame(kFrame);
    EXPECT_EQ(counts.a, 1);
}

TEST_F(UiInputTest, TheTopMostGraphicTakesTheHit) {
    Image* back = MakeImage("Back", root(), {0, 0}, {400, 400}); // pixels 170..370 x 380..580
    Image* front =
        MakeImage("Front", root(), {200, 0}, {400, 400});         // later sibling, overlapping on the right
    MakeImage("Child", back->transform(), {-100, 0}, {100, 100}); // pixels around (220, 480)
    // Front covers pixels 270 to 470 across, so x = 330 lies in both large images. Child covers
    // 195 to 245, so x = 190 is on Back but just left of Child.
    const glm::vec2 overlap{330, 480}, backOnly{190, 480}, child{220, 480};
    auto top = [&](glm::vec2 p) {
        // The raycast returns null when nothing is hit, which is turned into a name so that a miss
        // compares like any other result.
        GameObject* hit = EventSystem::RaycastTop(p);
        return hit ? hit->name() : std::string("none");
    };
    EXPECT_EQ(top(overlap), "Front");
    EXPECT_EQ(top(backOnly), "Back");
    EXPECT_EQ(top(child), "Child");
    EXPECT_EQ(top(kOutside), "none");

    // Turning off raycastTarget and disabling the component are tried separately, and either one
    // must let the hit fall through to Back. Each is undone before the next, so that one cannot
    // hide a failure of the other.
    front->raycastTarget = false;
    EXPECT_EQ(top(overlap), "Back");
    front->raycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(top(overlap), "Back");
    front->SetEnabled(true);
    // Squeezed to nothing (the alert before it grows in): no hit.
    front->transform()->SetLocalScale({0, 1, 1});
    EXPECT_EQ(top(overlap), "Back");
    front->transform()->SetLocalScale({1, 1, 1});

    // A canvas of a higher order is on top, one of a lower order under, whatever order they were made in.
    Canvas* high = MakeCanvas("High", 5);
    MakeImage("Popup", high->transform(), {300, 600}, {200, 200}); // pixels around (420, 780)
    Canvas* low = MakeCanvas("Low", -1);
    // The backdrop fills the whole screen, so from here on a point that hit nothing before finds
    // it instead. Front still wins at the overlap because its canvas has order 0 against -1.
    MakeImage("Backdrop", low->transform(), {0, 0}, {1080, 1920});
    EXPECT_EQ(top({420, 780}), "Popup");
    EXPECT_EQ(top(overlap), "Front");
    EXPECT_EQ(top(kOutside), "Backdrop");
    // Order -5 puts the popup's canvas under the backdrop's -1. No frame runs before the next
    // raycast, so the new order has to count at once.
    high->sortingOrder = -5;
    EXPECT_EQ(top({420, 780}), "Backdrop");
}

TEST_F(UiInputTest, PointerOverUiIsReportedFromTheInputPhase) {
    MakeImage("Panel", root(), {0, 0}, {400, 400});
    Image* glass = MakeImage("Glass", root(), {0, 600}, {400, 400});
    // The glass covers pixels 170 to 370 by 680 to 880. The third step points into it at (270,
    // 780) and must still report no UI under the pointer.
    glass->raycastTarget = false;
    struct Step {
        glm::vec2 pointer;
        bool over;
    } steps[] = {{{270, 480}, true}, {{270, 50}, false}, {{270, 780}, false}, {{300, 500}, true}};
    // The steps share one world and go over, off, off and over again, so an answer left from the
    // previous frame would show up as a failure.
    for (const Step& s : steps) {
        Move(s.pointer);
        world->Frame(kFrame);
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), s.over) << s.pointer.x << "," << s.pointer.y;
    }
}

TEST_F(UiInputTest, APanelMovingUnderAStillPointerIsOverIt) {
    RectTransform* panel = MakeRect("Panel", root(), {0, 0}, {200, 200}); // pixels 220..320 x 430..530
    panel->gameObject()->AddComponent<Image>();
    Move({270, 800});
    world->Frame(kFrame);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // No pointer news from here on: the answer comes from the panel where it is now.
    panel->SetAnchoredPosition({0, 640});
    // 640 units up is 320 pixels, so the panel's centre is now at pixel (270, 800), exactly where
    // the pointer was left.
    world->Frame(kFrame);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    panel->gameObject()->SetActive(false);
    world->Frame(kFrame);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// The graphic that is hit need not be the control: the search goes from it up through its parents
// to the first button, and stops there.
TEST_F(UiInputTest, TheNearestControlAboveTheHitIsClicked) {
    int outer = 0, inner = 0;
    Button* button = MakeButton("Outer", root(), {0, 0}, {400, 200}, &outer);
    auto* label = MakeRect("Label", button->transform(), {0, 0}, {0, 0});
    // Anchors at opposite corners with a zero size delta stretch the label over the whole button,
    // so a tap on the button's face hits the text first.
    label->anchorMin = {0, 0};
    label->anchorMax = {1, 1};
    label->gameObject()->AddComponent<Text>()->SetText("Play");
    // Made after the label, so as the later sibling it lies on top. Its centre is 150 units right,
    // at pixel 345, and it covers 332.5 to 357.5.
    MakeButton("Inner", button->transform(), {150, 0}, {50, 50}, &inner);

    Tap({250, 480}); // over the label: the button above it
    EXPECT_EQ(outer, 1);
    Tap({345, 480}); // over the inner button
    EXPECT_EQ(inner, 1);
    // Still 1: the inner button's click is not passed on to the button around it.
    EXPECT_EQ(outer, 1);
}

TEST_F(UiInputTest, ListenersRunInOrderAndOneFailureDoesNotStopTheOthers) {
    std::vector<std::string> order;
    auto* handler = GameObject::Create("UIManager")->AddComponent<Handler>();
    handler->order = &order;
    Button* button = MakeButton("PlayBtn", root(), {0, 0}, {200, 200}, nullptr);
    // This listener comes first among the runtime ones, so the entry of the next one shows that
    // the exception was caught and logged and the rest still ran.
    button->onClick.AddListener([&] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { order.push_back("runtime"); });
    // Bound after the runtime listeners were added, yet expected first: persistent bindings run
    // before runtime ones, whatever order they were added in.
    button->AddPersistentListener(*handler, "OnPlayBtnClick");
    button->AddPersistentListener(*handler, "OnMissingBtnClick");
    Tap({270, 480});
    EXPECT_EQ(order, (std::vector<std::string>{"persistent", "runtime"}));
    EXPECT_TRUE(Debug::Contains("boom"));
    EXPECT_TRUE(Debug::Contains("OnMissingBtnClick"));

    button->onClick.RemoveAllListeners();
    order.clear();
    Debug::Clear();
    Tap({270, 480});
    EXPECT_EQ(order, std::vector<std::string>{"persistent"}); // editor bindings stay
    EXPECT_EQ(Debug::Lines().size(), 1u);                     // the unknown method: one line per click

    // A binding whose target is gone is reported by the scene check and logged at the click.
    Destroy(handler->gameObject());
    // The destroyed handler gets a frame to go away before the references are checked.
    world->Frame(kFrame);
    bool reported = false;
    // One and the same line has to name both the button and the event, so that the report leads to
    // the broken binding.
    for (const std::string& line : world->CheckReferences())
        reported |= line.find("PlayBtn") != std::string::npos && line.find("onClick") != std::string::npos;
    EXPECT_TRUE(reported);
    Debug::Clear();
    Tap({270, 480});
    EXPECT_TRUE(Debug::Contains("no target"));
}

TEST_F(UiInputTest, BindingsCarryTheirFixedArgument) {
    std::vector<std::string> order;
    auto* handler = GameObject::Create("UIManager")->AddComponent<Handler>();
    handler->order = &order;
    Button* button = MakeButton("PlayBtn", root(), {0, 0}, {200, 200}, nullptr);
    button->AddPersistentListener(*handler, "OnSelectGun", 4);
    button->AddPersistentListener(*handler, "StopAudio", std::string("Bg1"));
    button->AddPersistentListener(*handler, "OnPlayBtnClick", 2); // offered without an argument only
    button->AddPersistentListener(*handler, "OnSelectGun");       // offered with an int only
    Tap({270, 480});
    // The two mismatched bindings add nothing to the list. They are logged and skipped, and
    // neither stops the ones that fit.
    EXPECT_EQ(order, (std::vector<std::string>{"gun 4", "stop Bg1"}));
    EXPECT_TRUE(Debug::Contains("'OnPlayBtnClick' with an int"));
    EXPECT_TRUE(Debug::Contains("bound to 'OnSelectGun', which"));

    // The argument travels with a copy of the button.
    order.clear();
    GameObject* copy = Instantiate(button->gameObject(), root());
    // Click() is called directly, with no pointer involved, so it does not matter that the copy
    // and the original lie in the same hierarchy. The handler is outside the copied object, so the
    // copy's bindings still reach the same one.
    copy->GetComponent<Button>()->Click();
    EXPECT_EQ(order, (std::vector<std::string>{"gun 4", "stop Bg1"}));
    // A plain name lookup (Invoke) never reaches a method that needs an argument.
    EXPECT_EQ(engine::ComponentTypeOf<Handler>().methods.Find("OnSelectGun"), nullptr);
}

TEST_F(UiInputTest, CopiedButtonCallsTheCopiedTarget) {
    GameObject* panel = GameObject::CreateTemplate("Panel");
    panel->AddComponent<RectTransform>()->sizeDelta = {400, 400};
    // The binding's target sits inside the object that gets copied. That is the condition for the
    // copy's button to call the copy's handler instead of this one.
    auto* handler = panel->AddComponent<Handler>();
    GameObject* buttonObject = GameObject::Create("ClaimBtn", panel->transform());
    buttonObject->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>();
    button->AddPersistentListener(*handler, "OnPlayBtnClick");
    int runtime = 0;
    button->onClick.AddListener([&] { ++runtime; });

    GameObject* copy = Instantiate(panel, root());
    Tap({270, 480});
    EXPECT_EQ(copy->GetComponent<Handler>()->calls, 1);
    EXPECT_EQ(handler->calls, 0);
    EXPECT_EQ(runtime, 0); // runtime listeners stay with the original
}

TEST_F(UiInputTest, SliderClampsItsValue) {
    const float nan = std::nanf("");
    // The range may be given the wrong way round: with 5 as minimum and 1 as maximum, 0 becomes 1
    // and 9 becomes 5. Whole numbers round to the nearest, so 3.6 gives 4 and 3.4 gives 3. An
    // empty range 2..2 turns 7 into 2.
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    } cases[] = {
        {0, 1, false, 0.5f, 0.5f}, {0, 1, false, 2, 1},    {0, 1, false, -1, 0},
        {0, 10, true, 3.6f, 4},    {0, 10, true, 3.4f, 3}, {5, 1, false, 0, 1},
        {5, 1, false, 9, 5},       {0, 1, false, nan, 0},  {2, 2, false, 7, 2},
    };
    for (const Case& c : cases) {
        auto* slider = MakeRect("Slider", root(), {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        // NaN equals nothing, not even itself, so the NaN case passes only if the slider really
        // replaced it with 0.
        EXPECT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }

    // A lower maximum pulls the value in and reports it; the fill follows the value's share.
    auto* slider = MakeRect("WaveSlider", root(), {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", slider->transform(), {0, 0}, {0, 0});
    fill->anchorMin = {0, 0};
    slider->fillRect = fill;
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    slider->SetMaxValue(10);
    slider->SetValue(8);
    // The share is (value - min) / (max - min), here 8 / 10, and it is written to the right anchor
    // of the fill.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.8f);
    slider->SetValue(8); // no change, no report
    slider->SetMaxValue(5);
    EXPECT_EQ(slider->value(), 5);
    slider->SetValue(1);
    slider->SetMinValue(3);
    EXPECT_EQ(slider->value(), 3);
    // Raising the maximum to 10 at the start is not in the list, since the value stayed 0. After
    // that come 8, the pull down to 5, the set to 1 and the push up to 3.
    EXPECT_EQ(reported, (std::vector<float>{8, 5, 1, 3}));
    slider->SetMinValue(0);
    slider->SetMaxValue(6);
    // The value stays 3 while the range becomes 0..6, so the fill has to be recomputed on a change
    // of range too, not just on a change of value.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
}

TEST_F(UiInputTest, InputFieldTakesTypingWhileFocused) {
    auto makeField = [&](const std::string& name, glm::vec2 at) {
        auto* field = MakeImage(name, root(), at, {400, 100})->gameObject()->AddComponent<InputField>();
        auto* shown =
            MakeRect("Text", field->transform(), {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
        // The field holds the text itself, and this component shows it; the test compares both
        // after typing.
        field->textComponent = shown;
        return field;
    };
    InputField* field = makeField("LevelInput", {0, 0});   // pixels around (270, 480)
    InputField* other = makeField("OtherInput", {0, 400}); // around (270, 680)
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string text) { ended.push_back("field:" + text); });
    other->onEndEdit.AddListener([&](std::string text) { ended.push_back("other:" + text); });
    auto type = [&](const std::string& text) {
        input().QueueText(text);
        world->Frame(kFrame);
    };

    // Text typed without focus is dropped, not kept for later: the \"5\" does not turn up once the
    // field is focused.
    type("5");
    EXPECT_EQ(field->text(), ""); // not focused yet
    Tap({270, 480});
    EXPECT_TRUE(field->isFocused());
    // The newline arrives as text here and is filtered out without ending the edit. Ending it
    // takes the Return key, as further down.
    type("1\xC3\xA9\t\n"); // "1é" and two control characters
    EXPECT_EQ(field->text(), "1\xC3\xA9");
    EXPECT_EQ(field->textComponent->text(), "1\xC3\xA9");
    PressKey(KeyCode::Backspace); // the whole two-byte character goes
    EXPECT_EQ(field->text(), "1");
    // The limit cuts what is typed: with \"1\" already there, only \"2\" and \"3\" of the four
    // characters still fit.
    field->characterLimit = 3;
    type("2345");
    EXPECT_EQ(field->text(), "123");
    PressKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"field:123"});
    type("9");
    EXPECT_EQ(field->text(), "123");

    // Focus moves to another field, and a press on nothing ends the edit.
    Tap({270, 480});
    // Focusing the second field ends the edit of the first, which reports \"field:123\" again
    // although its text has not changed.
    Tap({270, 680});
    EXPECT_TRUE(other->isFocused());
    // The press alone takes the focus away; no release is needed. The untouched field reports its
    // empty text.
    Down(kOutside);
    world->Frame(kFrame);
    EXPECT_FALSE(other->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"field:123", "field:123", "other:"}));

    field->SetInteractable(false);
    Tap({270, 480});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiInputTest, WorldSpaceCanvasIsHitThroughTheMainCamera) {
    // Two bars facing the camera, one behind the other, and a screen-space image in one corner.
    auto makeBar = [&](const std::string& name, float z) {
        // Inside this lambda `world` is the canvas and hides the fixture's member of the same
        // name.
        Canvas* world = MakeCanvas(name + "Canvas", 0);
        world->renderMode = RenderMode::WorldSpace;
        world->transform()->SetPosition({0, 0, z});
        // On a world-space canvas the size is in world units, so the bar is 4 wide and 2 high, and
        // the button stretches to fill it.
        world->GetComponent<RectTransform>()->sizeDelta = {4, 2};
        auto* bar = MakeRect(name, world->transform(), {0, 0}, {0, 0});
        bar->anchorMin = {0, 0};
        bar->anchorMax = {1, 1};
        return bar->gameObject()->AddComponent<Button>();
    };
    int nearClicks = 0;
    makeBar("Far", 5)->gameObject()->AddComponent<Image>();
    Button* nearBar = makeBar("Near", 0);
    nearBar->gameObject()->AddComponent<Image>();
    nearBar->onClick.AddListener([&] { ++nearClicks; });
    MakeImage("Corner", root(), {-440, -860}, {200, 200}); // pixels 0..100 x 0..100

    glm::vec2 centre;
    // A screen-space graphic would need no camera, but the bars can only be placed on the screen
    // through one. Without it the raycast finds nothing and ScreenCentre returns false.
    EXPECT_EQ(EventSystem::RaycastTop({270, 480}), nullptr); // no main camera yet
    EXPECT_FALSE(ui().ScreenCentre(*nearBar->gameObject(), centre));

    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    // From z = -10 the near bar is 10 units away and the far one 15. Both canvases have order 0,
    // so the distance has to decide between them.
    eye->transform()->SetPosition({0, 0, -10});
    // Asserted and not just expected, because the next line dereferences the result.
    ASSERT_NE(EventSystem::RaycastTop({270, 480}), nullptr);
    EXPECT_EQ(EventSystem::RaycastTop({270, 480})->name(), "Near");
    EXPECT_EQ(EventSystem::RaycastTop({270, 900}), nullptr);
    EXPECT_EQ(EventSystem::RaycastTop({50, 50})->name(), "Corner");
    ASSERT_TRUE(ui().ScreenCentre(*nearBar->gameObject(), centre));
    // The bar's centre is at the origin, straight ahead of the camera, so it projects to the
    // middle of the 540 x 960 screen.
    EXPECT_NEAR(centre.x, 270, 0.01f);
    EXPECT_NEAR(centre.y, 480, 0.01f);

    Tap(centre);
    EXPECT_EQ(nearClicks, 1);
    Move(centre);
    world->Frame(kFrame);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

} // namespace
