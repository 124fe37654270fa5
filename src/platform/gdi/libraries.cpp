// libraries.cpp: the drawing libraries, FreeType and fontconfig for text and libpng for pictures,
// are loaded when the first of their functions is called (the fonts are made ready before the
// first window), not at the program's start: a program that ends first (--version, --help, a
// refused command line) or a DDE client never loads them. The program is not linked against them;
// each function the platform calls is defined here by the library's own name and hands the call
// on to the library's, looked up the first time through the drawing module (drawing.so), which
// links the three, so that the packaging sees them as it sees any library a program links. A
// function called anywhere in the platform that is missing here fails the link.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <png.h>

#include <cstdarg>
#include <cstdlib>

#include "platform/kernel/modules.h"

namespace {

constexpr char kDrawingModule[] = "drawing.so";

// The library's function `name`. Without it the program cannot draw a letter: like a missing
// data file, that ends the program with status 1, after the loader's line on stderr.
void* Find(const char* name) {
    void* function = platform::ModuleEntry(kDrawingModule, name);
    if (!function) std::exit(1);
    return function;
}

}  // namespace

// The body of each function below: the call handed on to the library's function of that name.
#define FORWARD(name, ...)                                                            \
    static const auto forwarded = reinterpret_cast<decltype(&name)>(Find(#name));    \
    return forwarded(__VA_ARGS__)

// FreeType.
FT_Error FT_Init_FreeType(FT_Library* library) { FORWARD(FT_Init_FreeType, library); }
FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    FORWARD(FT_New_Face, library, path, index, face);
}
FT_Error FT_Done_Face(FT_Face face) { FORWARD(FT_Done_Face, face); }
FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt width, FT_UInt height) {
    FORWARD(FT_Set_Pixel_Sizes, face, width, height);
}
FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong code) { FORWARD(FT_Get_Char_Index, face, code); }
FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph, FT_Int32 flags) { FORWARD(FT_Load_Glyph, face, glyph, flags); }
FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode mode) { FORWARD(FT_Render_Glyph, slot, mode); }
void* FT_Get_Sfnt_Table(FT_Face face, FT_Sfnt_Tag tag) { FORWARD(FT_Get_Sfnt_Table, face, tag); }

// fontconfig.
FcConfig* FcConfigCreate(void) { FORWARD(FcConfigCreate); }
void FcConfigDestroy(FcConfig* config) { FORWARD(FcConfigDestroy, config); }
FcBool FcConfigParseAndLoad(FcConfig* config, const FcChar8* file, FcBool complain) {
    FORWARD(FcConfigParseAndLoad, config, file, complain);
}
FcBool FcConfigBuildFonts(FcConfig* config) { FORWARD(FcConfigBuildFonts, config); }
FcConfig* FcInitLoadConfigAndFonts(void) { FORWARD(FcInitLoadConfigAndFonts); }
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind) {
    FORWARD(FcConfigSubstitute, config, pattern, kind);
}
void FcDefaultSubstitute(FcPattern* pattern) { FORWARD(FcDefaultSubstitute, pattern); }
FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    FORWARD(FcFontMatch, config, pattern, result);
}
FcFontSet* FcFontList(FcConfig* config, FcPattern* pattern, FcObjectSet* objects) {
    FORWARD(FcFontList, config, pattern, objects);
}
void FcFontSetDestroy(FcFontSet* set) { FORWARD(FcFontSetDestroy, set); }
FcPattern* FcPatternCreate(void) { FORWARD(FcPatternCreate); }
void FcPatternDestroy(FcPattern* pattern) { FORWARD(FcPatternDestroy, pattern); }
FcBool FcPatternAddBool(FcPattern* pattern, const char* object, FcBool value) {
    FORWARD(FcPatternAddBool, pattern, object, value);
}
FcBool FcPatternAddInteger(FcPattern* pattern, const char* object, int value) {
    FORWARD(FcPatternAddInteger, pattern, object, value);
}
FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value) {
    FORWARD(FcPatternAddString, pattern, object, value);
}
FcResult FcPatternGetInteger(const FcPattern* pattern, const char* object, int n, int* value) {
    FORWARD(FcPatternGetInteger, pattern, object, n, value);
}
FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int n, FcChar8** value) {
    FORWARD(FcPatternGetString, pattern, object, n, value);
}
int FcWeightFromOpenType(int weight) { FORWARD(FcWeightFromOpenType, weight); }
FcObjectSet* FcObjectSetVaBuild(const char* first, va_list names) { FORWARD(FcObjectSetVaBuild, first, names); }
FcObjectSet* FcObjectSetBuild(const char* first, ...) {
    va_list names;
    va_start(names, first);
    FcObjectSet* objects = FcObjectSetVaBuild(first, names);
    va_end(names);
    return objects;
}
void FcObjectSetDestroy(FcObjectSet* objects) { FORWARD(FcObjectSetDestroy, objects); }

// libpng.
png_structp png_create_write_struct(png_const_charp version, png_voidp error, png_error_ptr onError,
                                    png_error_ptr onWarning) {
    FORWARD(png_create_write_struct, version, error, onError, onWarning);
}
png_infop png_create_info_struct(png_const_structrp png) { FORWARD(png_create_info_struct, png); }
void png_destroy_write_struct(png_structpp png, png_infopp info) { FORWARD(png_destroy_write_struct, png, info); }
jmp_buf* png_set_longjmp_fn(png_structrp png, png_longjmp_ptr jump, size_t size) {
    FORWARD(png_set_longjmp_fn, png, jump, size);
}
void png_init_io(png_structrp png, png_FILE_p file) { FORWARD(png_init_io, png, file); }
void png_set_IHDR(png_const_structrp png, png_inforp info, png_uint_32 width, png_uint_32 height, int depth,
                  int colorType, int interlace, int compression, int filter) {
    FORWARD(png_set_IHDR, png, info, width, height, depth, colorType, interlace, compression, filter);
}
void png_set_compression_level(png_structrp png, int level) { FORWARD(png_set_compression_level, png, level); }
void png_write_info(png_structrp png, png_const_inforp info) { FORWARD(png_write_info, png, info); }
void png_write_row(png_structrp png, png_const_bytep row) { FORWARD(png_write_row, png, row); }
void png_write_end(png_structrp png, png_inforp info) { FORWARD(png_write_end, png, info); }
