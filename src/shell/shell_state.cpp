/*
 * Defines the single ShellState object that the header declares extern.
 */
#include "shell/shell_state.h"

ShellState Shell;
