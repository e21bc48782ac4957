#pragma once
// What every text command takes from the printable that makes it: its place on the page (the
// print rectangle), font, colour and alignment.

#include "report/model/components/printable.h"
#include "report/model/draw/drawtext.h"

inline void ppFillTextCommand(TppDrawText* text, const TppPrintable* printable) {
    const TRect& r = printable->PrintRect();
    text->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    text->SetAlignment(printable->Alignment());
    text->SetTextAlignment(printable->TextAlignment());
    text->SetForceJustifyLastLine(printable->ForceJustifyLastLine());
    text->SetColor(printable->Color());
    text->SetTransparent(printable->Transparent());
    text->SetFont(printable->Font());
}
