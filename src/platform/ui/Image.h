#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace engine {

// Whether an image shows its whole sprite or a part of it that `fillAmount` chooses.
enum class ImageType { Simple, Filled };

// How a filled image grows as its fill amount rises.
enum class FillMethod {
    Horizontal, // from the left edge to the right
    Vertical,   // from the bottom edge to the top
    Radial360,  // a clock hand sweeping round from the top, clockwise
};

// A picture on the user interface: a shared sprite tinted by the graphic's colour, either whole or
// partly filled (cooldown overlays, progress bars).
class Image final : public Graphic {
    KA_COMPONENT(Image)
public:
    // The picture; none draws a plain block of the image's colour.
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    // Radius of the rounded corners in canvas units; 0 keeps them square, half the shorter side makes
    // a pill or a disc.
    float cornerRadius = 0.0f;

    // The sprite's name, or an empty text without a sprite.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
    // Fraction of the picture shown by a filled image, from 0 to 1.
    float fillAmount() const { return m_fillAmount; }
    // Sets the fill, clamped to [0, 1]; a value that is not a number reads as 0.
    void setFillAmount(float amount);

private:
    float m_fillAmount = 1.0f;
};

} // namespace engine
