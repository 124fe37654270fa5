// inimode.h: INI mode: comparing sorted copies of two INI files.
#pragma once
