// message_box.h: tells the user about an error that stops the player.
//
//     ShowErrorMessage("Unable to create window!");
//
// The text goes to standard error first, then into a message box captioned "Error" with an OK
// button and no owner window. With an X server the box waits until it is dismissed; without a
// display it fails at once, and standard error is where the text is seen. While the box is
// shown, SIGINT and SIGTERM end the process at once with exit code 1, and the box with it.
#pragma once

void ShowErrorMessage(const char* text);
