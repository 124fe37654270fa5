// options.cpp: the program's page of the options sheet (dialog 15). This build has no page of its
// own yet: the procedure lets the dialog manager handle every message, so the sheet shows only its
// own pages' settings.
#include "app/twinlook.h"

BOOL CALLBACK OPTIONSPROC(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
