// x_errors.h: X errors raised on a connection of the test's own, for tests of the window layer's
// X error handling. Each returns false when no display could be opened; an error that the
// process's handler does not drop ends the process there.
#pragma once

bool RaiseVanishedWindowError();  // BadWindow: a request about a window just destroyed
bool RaiseBadAtomError();         // BadAtom: the name of atom 0
