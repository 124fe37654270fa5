// drawing_module.c: the drawing module (libraries.cpp) holds no code of its own: it is linked
// against FreeType, fontconfig and libpng, and the platform looks their functions up through it.
