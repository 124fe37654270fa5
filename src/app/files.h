// files.h: choosing files: the open dialogs and files dropped on the main window.
#pragma once

// Runs the open dialog for side 0 (left) or 1 (right). Returns 1 when the user chose a file (its
// full path is then in name, NameSize bytes), 0 when the dialog was cancelled or could not be shown
// (name unchanged).
int ChooseFile(HWND owner, char* name, int side);
// Commands 100 (side 0) and 101 (side 1): choose a file for the side and compare; asks for the
// other side next while that side has no file.
void OpenSideCommand(int side);
// WM_DROPFILES of the main window: one file to the side it was dropped on, two files to the left
// and the right side. Releases the drop.
void TakeDroppedFiles(HDROP drop);
