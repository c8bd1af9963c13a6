#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

// Where a text sits inside its widget's rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A line or block of text on the user interface. Labels are not raycast targets unless asked, so a
// label over a button lets the press through to it.
class Text final : public Graphic {
    KA_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    // Font size in canvas units.
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    const std::string& text() const { return m_text; }
    // Replaces the shown text.
    void setText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

} // namespace engine
