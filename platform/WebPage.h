// What the game tells the page around it: a screen to draw into the canvas, the save folder to keep in
// the browser's storage, and the end of the run.
#pragma once
#include "platform/Screen.h"

namespace korvane::web {

// Shows the `changed` part of the screen (screen pixels; the whole screen when the screen is new).
void showScreen(const Screen& screen, Rect changed);
void showScreen(const Screen& screen);
// Copies the save folder to IndexedDB (the page also does so now and then, and when it is left).
void persistSaves();
// After Exit in a live game: whether the game starts again at its title (a scripted run ends).
bool playsAgain();
// The game has ended with this exit status.
void runEnded(int status);
// Whether the page gave the game its phone layout (the touch buttons, no footer).
bool phoneLayout();
// Whether the browser lets the page switch full screen.
bool fullscreenAllowed();
// Switches the page to full screen or back (on a phone, held in landscape).
void toggleFullscreen();

// The device pixel under a point of the canvas given in CSS pixels, clamped to the screen.
void canvasToScreen(double cssX, double cssY, int32_t screenWidth, int32_t screenHeight, int32_t& x, int32_t& y);

}  // namespace korvane::web
