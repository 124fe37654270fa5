// colourfaces.cpp: the faces of the options page's two colour buttons, 20 by 20 pixels, which the page
// stretches over each button: a grey three-dimensional button face with four squares of colour on
// it, raised in bitmap 80 (released) and sunken in 81 (pressed, the squares one pixel down and to
// the right). pictures.cpp lists them in the program's table of pictures.
#include "resources/colourfaces.h"

extern const char* const colourUpPicture[ColourButtonSize] = {
    "wwwwwwwwwwwwwwwwwwwk",
    "wlllllllllllllllllsk",
    "wlllllllllllllllllsk",
    "wlllllllllllllllllsk",
    "wlllkkkkkklkkkkkklsk",
    "wlllkrrrrklkyyyyklsk",
    "wlllkrrrrklkyyyyklsk",
    "wlllkrrrrklkyyyyklsk",
    "wlllkrrrrklkyyyyklsk",
    "wlllkkkkkklkkkkkklsk",
    "wlllllllllllllllllsk",
    "wlllkkkkkklkkkkkklsk",
    "wlllkggggklkbbbbklsk",
    "wlllkggggklkbbbbklsk",
    "wlllkggggklkbbbbklsk",
    "wlllkggggklkbbbbklsk",
    "wlllkkkkkklkkkkkklsk",
    "wlllllllllllllllllsk",
    "wssssssssssssssssssk",
    "kkkkkkkkkkkkkkkkkkkk",
};

extern const char* const colourDownPicture[ColourButtonSize] = {
    "sssssssssssssssssssw",
    "skkkkkkkkkkkkkkkkkkw",
    "sklllllllllllllllllw",
    "sklllllllllllllllllw",
    "sklllllllllllllllllw",
    "sklllkkkkkklkkkkkklw",
    "sklllkrrrrklkyyyyklw",
    "sklllkrrrrklkyyyyklw",
    "sklllkrrrrklkyyyyklw",
    "sklllkrrrrklkyyyyklw",
    "sklllkkkkkklkkkkkklw",
    "sklllllllllllllllllw",
    "sklllkkkkkklkkkkkklw",
    "sklllkggggklkbbbbklw",
    "sklllkggggklkbbbbklw",
    "sklllkggggklkbbbbklw",
    "sklllkggggklkbbbbklw",
    "sklllkkkkkklkkkkkklw",
    "sklllllllllllllllllw",
    "wwwwwwwwwwwwwwwwwwww",
};
