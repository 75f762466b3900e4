/* The file look-up for the player's own libraries, which link it rather than compile it in. */
#define VANTOR2_FILES_IMPLEMENTATION
#include "vantor2_files.h"
