#pragma once
// A UI text: the string, its size in canvas units and where it sits in its rect.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text final : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;

private:
    std::string text_;
};

} // namespace engine
