#pragma once
// Drawing helpers for devices: a memory canvas that measures and draws as the device does,
// and pictures printed stretched, directly or with white as transparent.

#include "platform/graphics/canvas.h"

#include <QImage>

class TGraphic;

// A white memory image of the given size, with the device's resolution, so text measured
// on it matches the device. There are no palettes to select here.
class TppDeviceCompatibleCanvas : public TCanvas {
    RL_CLASS(TppDeviceCompatibleCanvas, TCanvas)
public:
    TppDeviceCompatibleCanvas(TCanvas* device, int height, int width);
    ~TppDeviceCompatibleCanvas() override;

    // Copies the image onto the device, stretched into r, with the raster operation.
    void RenderToDevice(const TRect& r, TCopyMode rop);

    // Painting ends first, so the image can be read.
    const QImage& Image();

protected:
    QPaintDevice* GetDevice() override { return &image_; }

private:
    TCanvas* device_;
    QImage image_;
};

// Our devices all stretch bitmaps, so this prints masked (white transparent).
void ppPrintGraphic(TCanvas* canvas, const TRect& r, TGraphic* graphic, TCopyMode rop);
void ppPrintGraphicMasked(TCanvas* canvas, const TRect& r, TGraphic* graphic);
// The graphic's image stretched into r with the raster operation.
void ppStretchDIBits(TCanvas* canvas, const TRect& r, TGraphic* graphic, TCopyMode rop);
// Draws image stretched into r where mask is black; where mask is white the canvas stays.
void ppTransparentStretchBlt(TCanvas* canvas, const TRect& r, const QImage& image,
                             const QImage& mask);
