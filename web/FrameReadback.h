#pragma once
// Reading the frame just drawn back from the canvas's drawing buffer, for the page's tests.

// The frame's pixels as RGBA rows from the top; valid until the next call.
const unsigned char* readFrameRgba(int width, int height);
