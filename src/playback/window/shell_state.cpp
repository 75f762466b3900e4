/*
 * Defines ShellState's special members where TDemo is complete, which its unique_ptr needs to
 * delete the demo, and starts a PlayerWindow from the caller's hooks and display choices.
 */
#include "playback/demo.h"
#include "playback/window/player_window.h"

ShellState::ShellState() = default;
ShellState::~ShellState() = default;
ShellState::ShellState(ShellState&&) noexcept = default;
ShellState& ShellState::operator=(ShellState&&) noexcept = default;

PlayerWindow::PlayerWindow(PlayHooks hooks, bool showFps) {
    state_.Hooks = std::move(hooks);
    state_.ShowFps = showFps;
}

void PlayerWindow::setDisplay(const DisplayChoices& display) {
    display_ = display;
    aspect_ = EffectiveAspect(display);
}
