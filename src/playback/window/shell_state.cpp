/*
 * Defines the shared Shell, with its special members here because destroying the demo's unique_ptr
 * needs the complete TDemo.
 */
#include "playback/window/shell_state.h"

#include "playback/demo.h"

ShellState::ShellState() = default;
ShellState::~ShellState() = default;
ShellState::ShellState(ShellState&&) noexcept = default;
ShellState& ShellState::operator=(ShellState&&) noexcept = default;

ShellState Shell;
