#pragma once
// Small builders for the screens of the environment scenes: rects placed against their parent, panels,
// labels, buttons and bars in the game's plain first look, and the screen roots the screen manager lists.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Script/ScreenName.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
} // namespace engine

namespace Dunmarch {
class UIManager;
}

namespace content {

/// Where a rect sits: `anchor` is a point of the parent rect (0..1 each way), which is also the rect's
/// pivot, `position` the offset from it and `size` the rect's size, in canvas units (1080 x 1920).
struct UiPlace {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 size{100, 100};
    glm::vec2 position{0, 0};
};

// Anchor points of the parent rect.
inline constexpr glm::vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr glm::vec2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr glm::vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

// The palette every screen shares.
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kPanelColor{0.13f, 0.16f, 0.24f, 0.94f};
inline constexpr glm::vec4 kDimColor{0, 0, 0, 0.6f};
inline constexpr glm::vec4 kButtonColor{0.2f, 0.45f, 0.8f, 1};
inline constexpr glm::vec4 kGoColor{0.25f, 0.7f, 0.3f, 1};
inline constexpr glm::vec4 kStopColor{0.8f, 0.3f, 0.25f, 1};
inline constexpr glm::vec4 kCoinColor{1.0f, 0.8f, 0.2f, 1};
inline constexpr glm::vec4 kDiamondColor{0.4f, 0.85f, 1.0f, 1};
inline constexpr glm::vec4 kEnergyColor{0.55f, 0.95f, 0.35f, 1};
inline constexpr glm::vec4 kHandColor{1.0f, 0.9f, 0.75f, 1};
inline constexpr glm::vec4 kBarBackColor{0.08f, 0.09f, 0.12f, 0.9f};
inline constexpr glm::vec4 kCardColor{0.2f, 0.24f, 0.34f, 1};
inline constexpr glm::vec4 kMutedColor{0.62f, 0.66f, 0.74f, 1};

// The gun types as the shop screens show them, by BuildingType value: a name and one colour per gun.
inline constexpr const char* kShopGunNames[] = {"Bullet", "Laser", "Fire", "Tesla", "Chakri", "Grenade"};
inline constexpr glm::vec4 kShopGunColors[] = {{0.75f, 0.75f, 0.8f, 1}, {0.9f, 0.25f, 0.3f, 1},
                                               {1.0f, 0.55f, 0.15f, 1}, {0.45f, 0.6f, 1.0f, 1},
                                               {0.85f, 0.85f, 0.3f, 1}, {0.35f, 0.6f, 0.3f, 1}};
inline constexpr int kShopGunCount = 6;

/// A UI object under `parent`, placed by `place`.
engine::GameObject* UiObject(const std::string& name, engine::GameObject& parent, const UiPlace& place);
/// A UI object that covers its parent.
engine::GameObject* UiFill(const std::string& name, engine::GameObject& parent);
/// A coloured rectangle ("rounded" corners unless another sprite is named). Decoration: it lets taps through.
engine::Image* UiImage(const std::string& name, engine::GameObject& parent, const UiPlace& place,
                       glm::vec4 color, const std::string& sprite = "rounded");
/// A text that lets taps through to what lies under it.
engine::Text* UiText(const std::string& name, engine::GameObject& parent, const UiPlace& place,
                     const std::string& text, int fontSize, glm::vec4 color = kWhite);
/// A button with its label (a child "Text"); named after its handler without "On" and "Click".
engine::Button* UiButton(const std::string& name, engine::GameObject& parent, const UiPlace& place,
                         const std::string& label, glm::vec4 color = kButtonColor);
/// A bar with a fill ("Fill") from its left edge; value 0 in the range 0..1.
engine::Slider* UiSlider(const std::string& name, engine::GameObject& parent, const UiPlace& place,
                         glm::vec4 fillColor);
/// A tutorial hand, hidden until a screen shows it: a bright fingertip on the point it slides to (its
/// parent's centre) and a "TAP" badge beside it, dark-edged so it stands out on any colour.
engine::GameObject* UiHand(const std::string& name, engine::GameObject& parent, glm::vec2 position);
/// An empty object ("HandPoint") at `position` from the centre of `parent`: where a hand's tip lands.
engine::GameObject* UiAimPoint(engine::GameObject& parent, glm::vec2 position);
/// Sets the size of a button's label.
void SetLabelSize(engine::Button& button, int fontSize);
/// A text aligned `alignment` in its rect (see UiText).
engine::Text* UiTextAligned(const std::string& name, engine::GameObject& parent, const UiPlace& place,
                            const std::string& text, int fontSize, glm::vec4 color,
                            engine::TextAnchor alignment);

/// The root object of screen `screen`: named after it, covering the canvas, inactive, and listed on
/// `screens`. With a backdrop colour of alpha above 0 it also takes the taps meant for what lies below.
engine::GameObject* AddScreen(Dunmarch::UIManager& screens, engine::GameObject& canvas, ScreenName screen,
                              glm::vec4 backdrop);
/// A panel ("Panel") with a title along its top edge, the body of a pop-up.
engine::GameObject* UiDialog(engine::GameObject& screen, const std::string& title, const UiPlace& place);
/// A close button ("X") in the top right corner of `panel`, named after its handler.
engine::Button* UiCloseButton(const std::string& name, engine::GameObject& panel);

} // namespace content
