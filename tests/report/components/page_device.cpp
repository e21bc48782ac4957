/*
 * Draws a page's commands onto an image by way of one painter bound to the device's canvas.
 * DrawPage hands the device to each command in turn, and the device's drawing overrides pass their
 * work on to that painter.
 */
#include "page_device.h"

#include "platform/graphics/graphics.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TPageImageDevice) {}

TPageImageDevice::TPageImageDevice(int width, int height) : TImageScreenDevice(width, height, 1.0) {
    TppDeviceMapping mapping;
    mapping.PixelsPerInchX = mapping.PixelsPerInchY = ScreenPixelsPerInch();
    // Begun here, once the base class has made the canvas, so the painter is ready before the
    // first command.
    painter_.Begin(GetCanvas(), mapping);
}

void TPageImageDevice::DrawPage(TppPage* page) {
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        page->GetDrawCommand(i)->Draw(this);
}

bool TPageImageDevice::DrawCommand(TppDrawCommand* command) {
    return painter_.Draw(command);
}

void TPageImageDevice::CalcDrawPosition(TppDrawCommand* command) {
    painter_.CalcDrawPosition(command);
}

void TPageImageDevice::DrawBorder(TppDrawCommand* command, const TRect& rect) {
    painter_.DrawBorder(command, rect);
}
