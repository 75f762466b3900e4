// message_box.h: tells the user about an error that stops the player, and asks a question with
// a few answers before any window is open.
//
//     ShowErrorMessage("Unable to create window!");
//     int answer = ShowChoiceBox("Vantor2 Player", "How should the demo be shown?",
//                                {"Full screen", "Windowed", "Quit"}, 0, 2);  // Return: 0, Escape: 2
//
// An error's text goes to standard error first, then into a message box captioned "Error" with an OK
// button and no owner window. With an X server the box waits until it is dismissed; without a
// display it fails at once, and standard error is where the text is seen. While the box is
// shown, SIGINT and SIGTERM end the process at once with exit code 1, and the box with it.
#pragma once

#include <vector>

void ShowErrorMessage(const char* text);

// One button per answer, left to right; the index of the one pressed. Return presses
// `returnButton`, Escape and the close button `escapeButton`. -1 when no box could be shown (no
// display). SIGINT and SIGTERM end the process as for the error box.
int ShowChoiceBox(const char* title, const char* text, const std::vector<const char*>& buttons, int returnButton,
                  int escapeButton);
