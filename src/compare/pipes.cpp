// pipes.cpp: a pipe given as a side's file is read once into a work file that is compared in its
// place (pipes.h says why). Nothing here ever waits on a pipe beyond PipeWaitMs: the platform opens
// it without waiting for a writer and reads it against a deadline.
#include "compare/compare.h"
#include "support/scan/scan.h"

// One byte more than the largest file the engine takes, so that a longer stream is refused as too
// large by the comparison, as a file would be, instead of being cut without a word.
static const long PipeLimit = (long)SCAN_MAXLINES * (SCAN_MAXLINE + 2) + 1;

struct PipeRead {
    const char* path;  // the pipe
    long result;       // PlatformCopyPipe's
};

// Fills the work file from the pipe. The pipe is read only once: a work folder that cannot take
// its text cannot pass the turn, because what was read is gone.
static int FillFromPipe(const char* work, void* data)
{
    PipeRead* read = (PipeRead*)data;
    HFILE out = _lopen(work, OF_WRITE);
    if (out == HFILE_ERROR)
        return WorkFolderFull;
    read->result = PlatformCopyPipe(read->path, out, PipeLimit, PipeWaitMs);
    int closed = _lclose(out) == 0;
    if (read->result >= 0 && closed)
        return WorkFileFilled;
    return WorkFillRefused;
}

static void DeletePipeCopy(int side)
{
    if (PipeCopyPath(side)[0])
        KrnDeleteFile(PipeCopyPath(side));
    ForgetPipeCopy(side);
}

static UINT PipeFailure(const PipeRead& read)
{
    switch (read.result) {
    case PLATFORM_PIPE_SILENT: return StrPipeSilent;
    case PLATFORM_PIPE_UNENDING: return StrPipeUnending;
    case -1: return StrScanRead;
    default: return StrNoTempFile;
    }
}

// The copy stays while the side compares it: as its compared path, or in INI mode as the file the
// sorted copy stands for.
static void TakePipeText(int side)
{
    if (!ComparesPipeCopy(side))
        DeletePipeCopy(side);
    const char* path = ComparedPath(side);
    if (PlatformFileKind(path) != PLATFORM_FILE_PIPE)
        return;
    char copy[NameSize];
    PipeRead read = {path, PLATFORM_PIPE_NOROOM};
    if (MakeFilledWorkFile(copy, FillFromPipe, &read) != 0) {
        ReportError(PipeFailure(read), path);
        ForgetComparedPath(side);
        return;
    }
    TakePipeCopy(side, copy);
}

void TakePipeTexts(void)
{
    for (int side = 0; side < 2; side++)
        TakePipeText(side);
}

void ForgetPipeCopies(void)
{
    for (int side = 0; side < 2; side++)
        DeletePipeCopy(side);
}
