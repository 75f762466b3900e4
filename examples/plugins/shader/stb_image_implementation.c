/* stb_image's code, for systems without Debian's libstb (Windows): the header holds it all. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
