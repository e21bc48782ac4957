#pragma once
// TppImage: an image whose picture is part of the layout.

#include "report/components/image/customimage.h"

class TppImage : public TppCustomImage {
    RL_CLASS(TppImage, TppCustomImage)
public:
    explicit TppImage(TComponent* owner) : TppCustomImage(owner) {}
};
