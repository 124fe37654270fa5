// drawing_functions.h: every function of FreeType, fontconfig and libpng that the platform calls,
// one DRAWING_FUNCTION(name) a line, for the two sides of the drawing module (libraries.h): the
// module's table holds the functions' addresses in this order (drawing_module.c), and the platform
// calls each through the table's entry of that name. Included with DRAWING_FUNCTION defined, once
// by each side.

// FreeType.
DRAWING_FUNCTION(FT_Init_FreeType)
DRAWING_FUNCTION(FT_New_Face)
DRAWING_FUNCTION(FT_Done_Face)
DRAWING_FUNCTION(FT_Set_Pixel_Sizes)
DRAWING_FUNCTION(FT_Get_Char_Index)
DRAWING_FUNCTION(FT_Load_Glyph)
DRAWING_FUNCTION(FT_Render_Glyph)
DRAWING_FUNCTION(FT_Get_Sfnt_Table)

// fontconfig.
DRAWING_FUNCTION(FcConfigCreate)
DRAWING_FUNCTION(FcConfigDestroy)
DRAWING_FUNCTION(FcConfigParseAndLoad)
DRAWING_FUNCTION(FcConfigBuildFonts)
DRAWING_FUNCTION(FcInitLoadConfigAndFonts)
DRAWING_FUNCTION(FcConfigSubstitute)
DRAWING_FUNCTION(FcDefaultSubstitute)
DRAWING_FUNCTION(FcFontMatch)
DRAWING_FUNCTION(FcFontList)
DRAWING_FUNCTION(FcFontSetDestroy)
DRAWING_FUNCTION(FcPatternCreate)
DRAWING_FUNCTION(FcPatternDestroy)
DRAWING_FUNCTION(FcPatternAddBool)
DRAWING_FUNCTION(FcPatternAddInteger)
DRAWING_FUNCTION(FcPatternAddString)
DRAWING_FUNCTION(FcPatternGetInteger)
DRAWING_FUNCTION(FcPatternGetString)
DRAWING_FUNCTION(FcWeightFromOpenType)
DRAWING_FUNCTION(FcObjectSetBuild)
DRAWING_FUNCTION(FcObjectSetDestroy)

// libpng.
DRAWING_FUNCTION(png_create_write_struct)
DRAWING_FUNCTION(png_create_info_struct)
DRAWING_FUNCTION(png_destroy_write_struct)
DRAWING_FUNCTION(png_set_longjmp_fn)
DRAWING_FUNCTION(png_init_io)
DRAWING_FUNCTION(png_set_IHDR)
DRAWING_FUNCTION(png_set_compression_level)
DRAWING_FUNCTION(png_set_filter)
DRAWING_FUNCTION(png_write_info)
DRAWING_FUNCTION(png_write_row)
DRAWING_FUNCTION(png_write_end)
