#pragma once
// A screen at 100 % that draws the text, shape and line commands of a page onto an image
// the way the screen device lays them out, for comparing whole pages with a reference.

#include "image_devices.h"

class TppDrawLine;
class TppDrawShape;
class TppDrawText;
class TppPage;

class TPageImageDevice : public TImageScreenDevice {
    RL_CLASS(TPageImageDevice, TImageScreenDevice)
public:
    TPageImageDevice(int width, int height) : TImageScreenDevice(width, height, 1.0) {}

    bool DrawCommand(TppDrawCommand* command) override;
    // Every command of the page, in page order.
    void DrawPage(TppPage* page);

private:
    void DrawText(TppDrawText* text);
    void DrawRotatedText(TppDrawText* text);
    void DrawShape(TppDrawShape* shape);
    void DrawLine(TppDrawLine* line);
};
