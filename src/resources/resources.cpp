// resources.cpp: the program's resources: the string table (strings.cpp), menu 18 (menu.cpp), the
// accelerator tables (accel.cpp), the pictures (pictures.cpp) and the dialog templates (here),
// gathered into the one resource set that main() hands to the platform. Start reading at resid.h, which numbers them all.
#include "resources/twinres.h"
#include "support/gui/guidlg.h"
#include "support/prn/prndlg.h"
#include "support/util/utldlg.h"

// Dialog templates: the GUI library's options sheet, the printing library's set-up and the help
// window's search and history run from the program's resources.
extern const ResDialog SearchDialogTemplate;
extern const ResDialog OptionsDialogTemplate;
extern const ResDialog EditFileDialog;
extern const ResDialog UndoDialog;
static const ResDialog TwinlookDialogs[] = {
    GUI_DIALOG_TEMPLATES,
    PRN_DIALOG_TEMPLATES,
    UTL_DIALOG_TEMPLATES,
    SearchDialogTemplate,
    OptionsDialogTemplate,
    EditFileDialog,
    UndoDialog,
};

const ResourceSet TwinlookResources = {
    TwinlookStrings,      TwinlookStringCount,
    TwinlookMenus,        TwinlookMenuCount,
    TwinlookDialogs,      sizeof(TwinlookDialogs) / sizeof(TwinlookDialogs[0]),
    TwinlookAccelerators, TwinlookAcceleratorCount,
    TwinlookPictures,     TwinlookPictureCount,
};
