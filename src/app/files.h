// files.h: choosing files: the open dialogs and files dropped on the main window.
#pragma once
