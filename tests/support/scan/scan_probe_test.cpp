// twinlook-scan, the command-line probe: its output format, -s and the options, and its failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "scanharness.h"

namespace {

struct ProbeOutput {
    std::string text;
    // The probe's exit code, or -1 when the pipe could not be opened or the probe did not exit
    // normally.
    int status;
};

ProbeOutput RunProbe(const std::string& arguments)
{
    // The shell joins standard error to standard output, because popen's pipe carries only the
    // latter and the failure test compares the message too.
    std::string command = std::string("'") + TWINLOOK_SCAN_PROBE + "' " + arguments + " 2>&1";
    ProbeOutput out{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.text.append(buffer, got);
    int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Quote(const std::string& path)
{
    // Keeps spaces in a path from splitting the argument; the path itself must hold no single
    // quote.
    return "'" + path + "'";
}

TEST(ScanProbe, PrintsTheOpeningRowsAndStatistics)
{
    std::string first = Quote(WriteTestFile("probe1.txt", "a\nB\nc\n"));
    std::string second = Quote(WriteTestFile("probe2.txt", "a\nb\nc\nd\n"));
    ProbeOutput plain = RunProbe(first + " " + second);
    EXPECT_EQ(plain.status, 0);
    // B and b differ in case, so each gets its own row; with d that makes 2 matched, 1 only in the
    // first, 2 only in the second, 0 moved.
    EXPECT_EQ(plain.text, "open 3 4\n0 0 0 0\n1 -1 -1 -1\n-1 -1 1 -1\n2 2 2 2\n-1 -1 3 -1\nstats 2 1 2 0\n");
    ProbeOutput folded = RunProbe("-i -s " + first + " " + second);
    EXPECT_EQ(folded.status, 0);
    // With case ignored B matches b, leaving only d unmatched.
    EXPECT_EQ(folded.text, "stats 3 0 1 0\n");
}

TEST(ScanProbe, FailuresAndWrongCommandLines)
{
    std::string good = Quote(WriteTestFile("probe1.txt", "a\n"));
    ProbeOutput missing = RunProbe(good + " " + Quote(std::string(TWINLOOK_TEST_OUT) + "/missing"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.text, "twinlook-scan: 1002 Twinlook: нельзя открыть файл 2\n");
    // A wrong command line exits with 2, a failed comparison with 1.
    EXPECT_EQ(RunProbe(good).status, 2);
    EXPECT_EQ(RunProbe("-x " + good + " " + good).status, 2);
}

}  // namespace
