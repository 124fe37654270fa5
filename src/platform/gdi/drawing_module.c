/* drawing_module.c: the drawing module (libraries.cpp), linked against FreeType, fontconfig and
   libpng: its one exported function gives the platform the addresses of the libraries' functions
   it calls, in the order of drawing_functions.h. */
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <png.h>
#include <stddef.h>

typedef void (*DrawingFunction)(void);

static const DrawingFunction functions[] = {
#define DRAWING_FUNCTION(name) (DrawingFunction)name,
#include "platform/gdi/drawing_functions.h"
#undef DRAWING_FUNCTION
};

__attribute__((visibility("default"))) const DrawingFunction* TwinlookDrawingFunctions(size_t* count)
{
    *count = sizeof functions / sizeof functions[0];
    return functions;
}
