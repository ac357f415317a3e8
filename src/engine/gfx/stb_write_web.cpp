// Desktop builds take stb_image_write's code from Debian's libstb; the browser build has no such
// library, so the implementation is compiled in here.
#ifdef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#endif
