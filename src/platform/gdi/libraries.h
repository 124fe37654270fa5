// libraries.h: the drawing libraries, FreeType and fontconfig for text and libpng for pictures,
// are loaded when the platform first calls one of their functions (the fonts are made ready before
// the first window), not at the program's start: a program that ends first (--version, --help, a
// refused command line) or a DDE client never loads them. The program is not linked against them:
// the drawing module (drawing.so, drawing_module.c) is, and gives the addresses of the functions
// that drawing_functions.h lists. A file that calls them includes this header after the
// libraries' own, and each call by the library's name is made through the module's table; a call
// this header does not name fails the link, a name missing from the list fails the compilation.
#pragma once

namespace platform::gdi {

// Each function's place in the module's table.
enum DrawingFunctionIndex {
#define DRAWING_FUNCTION(name) kDrawing_##name,
#include "platform/gdi/drawing_functions.h"
#undef DRAWING_FUNCTION
    kDrawingFunctions
};

using DrawingFunction = void (*)();

// The address of a function of the drawing libraries; the module is loaded at the first call.
// Without it the program cannot draw a letter: like a missing data file, that ends the program
// with status 1, after one line on stderr that says why.
DrawingFunction DrawingLibraryFunction(DrawingFunctionIndex index);

}  // namespace platform::gdi

// A call of the library's function `name` through the module's table. (Inside the expansion the
// name is not expanded again, and it takes the address of the library's declaration.)
#define DRAWING_CALL(name, ...)                                                                   \
    (reinterpret_cast<decltype(&::name)>(::platform::gdi::DrawingLibraryFunction(                 \
        ::platform::gdi::kDrawing_##name)))(__VA_ARGS__)

#define FT_Init_FreeType(...) DRAWING_CALL(FT_Init_FreeType, __VA_ARGS__)
#define FT_New_Face(...) DRAWING_CALL(FT_New_Face, __VA_ARGS__)
#define FT_Done_Face(...) DRAWING_CALL(FT_Done_Face, __VA_ARGS__)
#define FT_Set_Pixel_Sizes(...) DRAWING_CALL(FT_Set_Pixel_Sizes, __VA_ARGS__)
#define FT_Get_Char_Index(...) DRAWING_CALL(FT_Get_Char_Index, __VA_ARGS__)
#define FT_Load_Glyph(...) DRAWING_CALL(FT_Load_Glyph, __VA_ARGS__)
#define FT_Render_Glyph(...) DRAWING_CALL(FT_Render_Glyph, __VA_ARGS__)
#define FT_Get_Sfnt_Table(...) DRAWING_CALL(FT_Get_Sfnt_Table, __VA_ARGS__)
#define FcConfigCreate(...) DRAWING_CALL(FcConfigCreate, __VA_ARGS__)
#define FcConfigDestroy(...) DRAWING_CALL(FcConfigDestroy, __VA_ARGS__)
#define FcConfigParseAndLoad(...) DRAWING_CALL(FcConfigParseAndLoad, __VA_ARGS__)
#define FcConfigBuildFonts(...) DRAWING_CALL(FcConfigBuildFonts, __VA_ARGS__)
#define FcInitLoadConfigAndFonts(...) DRAWING_CALL(FcInitLoadConfigAndFonts, __VA_ARGS__)
#define FcConfigSubstitute(...) DRAWING_CALL(FcConfigSubstitute, __VA_ARGS__)
#define FcDefaultSubstitute(...) DRAWING_CALL(FcDefaultSubstitute, __VA_ARGS__)
#define FcFontMatch(...) DRAWING_CALL(FcFontMatch, __VA_ARGS__)
#define FcFontList(...) DRAWING_CALL(FcFontList, __VA_ARGS__)
#define FcFontSetDestroy(...) DRAWING_CALL(FcFontSetDestroy, __VA_ARGS__)
#define FcPatternCreate(...) DRAWING_CALL(FcPatternCreate, __VA_ARGS__)
#define FcPatternDestroy(...) DRAWING_CALL(FcPatternDestroy, __VA_ARGS__)
#define FcPatternAddBool(...) DRAWING_CALL(FcPatternAddBool, __VA_ARGS__)
#define FcPatternAddInteger(...) DRAWING_CALL(FcPatternAddInteger, __VA_ARGS__)
#define FcPatternAddString(...) DRAWING_CALL(FcPatternAddString, __VA_ARGS__)
#define FcPatternGetInteger(...) DRAWING_CALL(FcPatternGetInteger, __VA_ARGS__)
#define FcPatternGetString(...) DRAWING_CALL(FcPatternGetString, __VA_ARGS__)
#define FcWeightFromOpenType(...) DRAWING_CALL(FcWeightFromOpenType, __VA_ARGS__)
#define FcObjectSetBuild(...) DRAWING_CALL(FcObjectSetBuild, __VA_ARGS__)
#define FcObjectSetDestroy(...) DRAWING_CALL(FcObjectSetDestroy, __VA_ARGS__)
#define png_create_write_struct(...) DRAWING_CALL(png_create_write_struct, __VA_ARGS__)
#define png_create_info_struct(...) DRAWING_CALL(png_create_info_struct, __VA_ARGS__)
#define png_destroy_write_struct(...) DRAWING_CALL(png_destroy_write_struct, __VA_ARGS__)
#define png_set_longjmp_fn(...) DRAWING_CALL(png_set_longjmp_fn, __VA_ARGS__)
#define png_init_io(...) DRAWING_CALL(png_init_io, __VA_ARGS__)
#define png_set_IHDR(...) DRAWING_CALL(png_set_IHDR, __VA_ARGS__)
#define png_set_compression_level(...) DRAWING_CALL(png_set_compression_level, __VA_ARGS__)
#define png_set_filter(...) DRAWING_CALL(png_set_filter, __VA_ARGS__)
#define png_write_info(...) DRAWING_CALL(png_write_info, __VA_ARGS__)
#define png_write_row(...) DRAWING_CALL(png_write_row, __VA_ARGS__)
#define png_write_end(...) DRAWING_CALL(png_write_end, __VA_ARGS__)
