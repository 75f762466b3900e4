/* console-launcher.exe COMMAND-LINE: starts a program the way a console's command line starts a
   GUI program on Windows, and prints what the program wrote into the console.

   It makes a console of its own, starts the command with null standard handles (what a GUI
   program started from a console's command line is given: its output reaches the console only
   if the program attaches itself to it), waits for it to end, and then writes the console's text,
   one line per console row (1024 columns) with trailing spaces cut, to the standard output it was started with.
   A Ctrl+C that reaches the launcher itself (Wine turns a SIGINT into one) is passed on to the
   console, so that it reaches the program as a Ctrl+C pressed in the console would. Its exit code
   is the program's, or 255 when it could not be started. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

static void say(HANDLE out, const char *text, DWORD size) {
    DWORD written;
    while (size > 0 && WriteFile(out, text, size, &written, NULL) && written > 0) {
        text += written;
        size -= written;
    }
}

static volatile LONG passedOn = 0;

/* The first Ctrl+C goes on to every process of the console, this one among them; this one
   survives them all, to say how the program ended. */
static BOOL WINAPI passOn(DWORD event) {
    if (event == CTRL_C_EVENT && InterlockedExchange(&passedOn, 1) == 0) GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    return TRUE;
}

int main(void) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    /* The command line after this program's own name, as it was written. */
    char *command = GetCommandLineA();
    if (*command == '"') {
        command = strchr(command + 1, '"');
        command = command ? command + 1 : "";
    } else {
        while (*command && *command != ' ' && *command != '\t') ++command;
    }
    while (*command == ' ' || *command == '\t') ++command;

    FreeConsole();
    if (!AllocConsole()) return 255;
    SetConsoleCtrlHandler(passOn, TRUE);
    /* Rows wide enough that no line a test looks for wraps. */
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       NULL, OPEN_EXISTING, 0, NULL);
    const COORD size = {1024, 256};
    if (console == INVALID_HANDLE_VALUE || !SetConsoleScreenBufferSize(console, size)) return 255;
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; /* all three null */
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) return 255;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 255;
    GetExitCodeProcess(process.hProcess, &code);

    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console, &info)) return 255;
    static char row[4096];
    const SHORT width = info.dwSize.X < (SHORT)sizeof row ? info.dwSize.X : (SHORT)sizeof row;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        const COORD at = {0, y};
        DWORD got = 0;
        if (!ReadConsoleOutputCharacterA(console, row, (DWORD)width, at, &got)) break;
        while (got > 0 && row[got - 1] == ' ') --got;
        row[got++] = '\n';
        say(out, row, got);
    }
    return (int)code;
}
