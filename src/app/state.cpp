// state.cpp: the frame's state record.
#include "app/app.h"

FrameState frame;

void ResetFrameState(void)
{
    frame = FrameState {};
}
