/* The controller tracks' library for the player's tools, which link it rather than compile it in. */
#define VANTOR2_CONTROLLERS_IMPLEMENTATION
#include "vantor2_controllers.h"
