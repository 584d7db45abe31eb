// What the game tells the page around it: a screen to draw into the canvas, the save folder to keep in
// the browser's storage, and the end of the run.
#pragma once
#include "platform/Screen.h"

namespace korvane::web {

void showScreen(const Screen& screen);
// Copies the save folder to IndexedDB (the page also does so now and then, and when it is left).
void persistSaves();
// The game has ended with this exit status.
void runEnded(int status);
// A tick of the game (with its frame drawn) took this long.
void tickTook(double ms);

// The device pixel under a point of the canvas given in CSS pixels, clamped to the screen.
void canvasToScreen(double cssX, double cssY, int32_t screenWidth, int32_t screenHeight, int32_t& x, int32_t& y);

}  // namespace korvane::web
