// dlgs.h: the identifiers of the common dialogs' controls, as Windows 3.1 numbers them, for a
// hook procedure that looks at them. Kept out of commdlg.h, as Windows keeps them, because the
// short lower-case names would clash with ordinary names.
#pragma once

#define chx1 0x0410   // "read only" check box
#define psh15 0x040E  // Help
#define pshHelp psh15
#define stc1 0x0440   // the current folder
#define stc2 0x0441   // "file type" label
#define stc3 0x0442   // "file name" label
#define stc4 0x0443   // the label of the places list
#define lst1 0x0460   // files
#define lst2 0x0461   // folders
#define cmb1 0x0470   // file types
#define cmb2 0x0471   // places
#define edt1 0x0480   // file name

// The colour dialog.
#define COLOR_LUMSCROLL 702  // the luminance bar
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709  // the colour being defined
#define COLOR_RAINBOW 710  // the spectrum
#define COLOR_ADD 712      // "add to custom colours"
#define COLOR_MIX 719      // "define custom colours"
#define COLOR_BOX1 720     // the basic colours
#define COLOR_CUSTOM1 721  // the custom colours

// The font dialog: each of face, style and size is a name field with its list below it.
#define edt2 0x0481
#define edt3 0x0482
#define lst3 0x0462
#define stc5 0x0444  // the sample
#define stc6 0x0445  // the description of the font
#define grp2 0x0431  // the sample's group box
