// undo.h: undoing selected changes and saving the result.
#pragma once
