// starting_console.h: lets a program that the system starts without a console (a Windows GUI
// program, which opens no console window when double-clicked) still write to the console of the
// command line it was started from.
//
//     int main(int argc, char** argv) {
//         ReachStartingConsole();               // first, before anything is written
//         std::fprintf(stderr, "...\n");        // the console's, when it was started from one
//
// Standard output or error that already leads somewhere (a file, a pipe, a console) is left as
// it is; when either leads nowhere, it is put on the console of the process that started the
// program (or on the console the program has already). With no console to reach, it stays as it
// was, and what is written to it is lost, as before. Nothing happens on Linux, where the standard
// streams always are what the starting process gave.
#pragma once

void ReachStartingConsole();
