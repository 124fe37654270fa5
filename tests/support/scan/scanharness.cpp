#include "scanharness.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "support/scan/scan.h"

namespace {

constexpr uint32_t LeftValue = 0x11112222u, RightValue = 0x33334444u;

ScanRun* recording;
int callsLeft;

int16_t RecordRow(int16_t marker, int16_t left, int16_t leftPartner, const char* leftText, uint32_t leftValue,
                  int16_t right, int16_t rightPartner, const char* rightText, uint32_t rightValue)
{
    ScanRun& run = *recording;
    if (leftValue != LeftValue || rightValue != RightValue)
        run.valuesPassed = false;
    if (marker == SCAN_MARK_OPEN) {
        run.opens++;
        run.count1 = left, run.count2 = right;
    } else {
        run.rows.push_back(ScanRow{marker, left, leftPartner, right, rightPartner, leftText == nullptr,
                                   rightText == nullptr, leftText ? leftText : "", rightText ? rightText : ""});
    }
    return callsLeft-- == 0 ? 0 : 1;
}

// Windows-1251 small letters of the capitals 0x80-0xBF that have one.
unsigned char ReferenceLower(unsigned char c)
{
    static const unsigned char Pairs[][2] = {
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
        {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3},
        {0xBD, 0xBE}};
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
        return (unsigned char)(c + 0x20);
    for (const auto& pair : Pairs)
        if (pair[0] == c)
            return pair[1];
    return c;
}

}  // namespace

// Each test runs in a process of its own and several run at once, so every process writes its
// files into a folder of its own.
static std::string ProcessFolder()
{
    std::string folder = std::string(TWINLOOK_TEST_OUT) + "/files-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

std::string WriteTestFile(const std::string& name, const std::string& text)
{
    std::string path = ProcessFolder() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    return path;
}

ScanRun CompareFiles(const std::string& first, const std::string& second, uint16_t options, int stopAfter)
{
    ScanRun run;
    recording = &run;
    callsLeft = stopAfter;
    run.result = ScanCompareFiles(first.c_str(), second.c_str(), options, RecordRow, LeftValue, RightValue);
    ScanGetStatistics(&run.stats[0], &run.stats[1], &run.stats[2], &run.stats[3]);
    recording = nullptr;
    return run;
}

ScanRun CompareTexts(const std::string& first, const std::string& second, uint16_t options)
{
    return CompareFiles(WriteTestFile("first.txt", first), WriteTestFile("second.txt", second), options);
}

std::vector<std::string> SplitText(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    size_t k = 0;
    while (k < text.size()) {
        char c = text[k++];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && k < text.size() && text[k] == '\n')
                k++;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string ReferenceKey(const std::string& line, uint16_t options)
{
    std::string key;
    for (char c : line) {
        bool blank = c == ' ' || c == '\t';
        if (blank && (options & SCAN_IGNOREBLANKS))
            continue;
        if (blank && (options & SCAN_COLLAPSEBLANKS)) {
            if (key.empty() || key.back() != ' ')
                key += ' ';
            continue;
        }
        key += (options & SCAN_IGNORECASE) ? (char)ReferenceLower((unsigned char)c) : c;
    }
    if ((options & SCAN_COLLAPSEBLANKS) && !(options & SCAN_IGNOREBLANKS) && !key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

std::string CheckProtocol(const ScanRun& run, const std::string& first, const std::string& second, uint16_t options)
{
    std::vector<std::string> lines[2] = {SplitText(first), SplitText(second)};
    int32_t n[2] = {(int32_t)lines[0].size(), (int32_t)lines[1].size()};
    if (run.result != 0)
        return "result " + std::to_string(run.result);
    if (run.opens != 1 || run.count1 != n[0] || run.count2 != n[1])
        return "opening call";
    if (!run.valuesPassed)
        return "values not passed through";
    // Partner of each line as reported, to check that moved partners name each other.
    std::vector<int32_t> partner[2] = {std::vector<int32_t>(n[0], -2), std::vector<int32_t>(n[1], -2)};
    int32_t next[2] = {0, 0};
    int32_t same = 0, moved[2] = {0, 0}, alone[2] = {0, 0};
    for (size_t k = 0; k < run.rows.size(); k++) {
        const ScanRow& row = run.rows[k];
        std::string at = "row " + std::to_string(k) + ": ";
        int32_t line[2] = {row.left, row.right}, other[2] = {row.leftPartner, row.rightPartner};
        bool isNull[2] = {row.leftNull, row.rightNull};
        const std::string* text[2] = {&row.leftText, &row.rightText};
        if (line[0] < 0 && line[1] < 0)
            return at + "two missing lines";
        for (int s = 0; s < 2; s++) {
            if (line[s] < 0) {
                if (!isNull[s] || other[s] != -1)
                    return at + "missing line with text or partner";
                continue;
            }
            if (line[s] != next[s]++)
                return at + "line out of order on side " + std::to_string(s);
            if (isNull[s] || *text[s] != lines[s][(size_t)line[s]])
                return at + "text is not the line as read";
            partner[s][(size_t)line[s]] = other[s];
            if (other[s] >= 0 && (other[s] >= n[1 - s] ||
                ReferenceKey(lines[s][(size_t)line[s]], options) != ReferenceKey(lines[1 - s][(size_t)other[s]], options)))
                return at + "partner not equal under the options";
        }
        bool pair = line[0] >= 0 && line[1] >= 0 && other[0] == line[1] && other[1] == line[0];
        if (pair) {
            same++;
        } else {
            for (int s = 0; s < 2; s++)
                if (line[s] >= 0) {
                    if (other[s] >= 0 && line[1 - s] >= 0)
                        return at + "moved line shares its row";
                    (other[s] >= 0 ? moved[s] : alone[s])++;
                }
        }
    }
    if (next[0] != n[0] || next[1] != n[1])
        return "not every line reported";
    for (int s = 0; s < 2; s++)
        for (int32_t k = 0; k < n[s]; k++) {
            int32_t p = partner[s][(size_t)k];
            if (p >= 0 && partner[1 - s][(size_t)p] != k)
                return "partners do not name each other";
        }
    if (moved[0] != moved[1])
        return "moved lines differ between the sides";
    if (run.stats[0] != same || run.stats[1] != alone[0] || run.stats[2] != alone[1] || run.stats[3] != moved[0])
        return "statistics do not add up";
    return "";
}

std::string RowsText(const ScanRun& run)
{
    std::string text;
    for (const ScanRow& row : run.rows)
        text += std::to_string(row.left) + " " + std::to_string(row.leftPartner) + " " + std::to_string(row.right) +
                " " + std::to_string(row.rightPartner) + "\n";
    return text;
}
