#pragma once
// A screen at 100 % that draws a page's commands onto an image with the devices' own
// drawing code, for comparing whole pages with a reference.

#include "image_devices.h"

#include "report/engine/devices/drawcommandpainter.h"

class TppPage;

class TPageImageDevice : public TImageScreenDevice {
    RL_CLASS(TPageImageDevice, TImageScreenDevice)
public:
    TPageImageDevice(int width, int height);

    bool DrawCommand(TppDrawCommand* command) override;
    void CalcDrawPosition(TppDrawCommand* command) override;
    void DrawBorder(TppDrawCommand* command, const TRect& rect) override;
    // Every command of the page, in page order.
    void DrawPage(TppPage* page);

private:
    TppDrawCommandPainter painter_;
};
