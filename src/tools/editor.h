// editor.h: editing a file in an external editor.
#pragma once
