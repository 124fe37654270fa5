// pipes.h: pipes given as files. A named pipe, or the /dev/fd name of an unnamed one that a shell's
// process substitution hands over, has no size and can be read only once, by whoever comes first:
// its text is read once, within a time limit, into a private work file that the side then compares
// in its place. The name the user gave stays the side's name on the screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// How long a pipe may take to deliver its text, in all; the strings of the messages say 5 seconds.
#define PipeWaitMs 5000

// For each side whose compared path is a pipe: reads it into a work file (in the work folders'
// order, created exclusively and readable by its owner only), which becomes the side's compared
// path while the pipe's name stays its file name (TakePipeCopy), whose facts the compare run reads. A pipe
// that brings nothing, or does not end, within PipeWaitMs is reported (strings 376, 377) and its
// side emptied. A side that no longer compares the copy of its earlier pipe has that copy deleted.
void TakePipeTexts(void);
// Deletes every pipe's work copy and forgets the pipes: at the end of the program or session.
void ForgetPipeCopies(void);
