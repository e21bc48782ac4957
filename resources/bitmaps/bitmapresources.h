#pragma once
// The named bitmaps of the library, drawn by our own generator at build time and compiled
// in under ":/bitmaps/" as NAME.png (100 %) and NAME@2x.png (200 %); the masks are named
// like their picture with "MASK" added.

// Makes them available (the program's static library would leave them out otherwise).
// Any thread, any number of times.
void ppInitBitmapResources();
