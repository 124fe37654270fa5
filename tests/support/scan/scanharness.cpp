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
        ScanGetEncodings(&run.openCodePages[0], &run.openCodePages[1]);
    } else {
        run.rows.push_back(ScanRow{marker, left, leftPartner, right, rightPartner, leftText == nullptr,
                                   rightText == nullptr, leftText ? leftText : "", rightText ? rightText : ""});
    }
    return callsLeft-- == 0 ? 0 : 1;
}

// Windows-1251 0x80-0xBF in Unicode (0x98, which has no character, as itself).
const char32_t Cp1251High[64] = {
    U'\u0402', U'\u0403', U'\u201A', U'\u0453', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u20AC', U'\u2030', U'\u0409', U'\u2039', U'\u040A', U'\u040C', U'\u040B', U'\u040F',
    U'\u0452', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    0x98,       U'\u2122', U'\u0459', U'\u203A', U'\u045A', U'\u045C', U'\u045B', U'\u045F',
    U'\u00A0', U'\u040E', U'\u045E', U'\u0408', U'\u00A4', U'\u0490', U'\u00A6', U'\u00A7',
    U'\u0401', U'\u00A9', U'\u0404', U'\u00AB', U'\u00AC', U'\u00AD', U'\u00AE', U'\u0407',
    U'\u00B0', U'\u00B1', U'\u0406', U'\u0456', U'\u0491', U'\u00B5', U'\u00B6', U'\u00B7',
    U'\u0451', U'\u2116', U'\u0454', U'\u00BB', U'\u0458', U'\u0405', U'\u0455', U'\u0457',
};

// Decodes one UTF-8 character at text[k]; 0 when the bytes there are not one.
int Utf8At(const std::string& text, size_t k, char32_t* ch)
{
    unsigned c = (unsigned char)text[k];
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || k + (size_t)len > text.size())
        return 0;
    char32_t value = len == 1 ? c : c & (0x3F >> (len - 1));
    for (int j = 1; j < len; j++) {
        unsigned next = (unsigned char)text[k + (size_t)j];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    static const char32_t Least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Least[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *ch = value;
    return len;
}

std::u32string Decode(const std::string& line, bool utf8)
{
    std::u32string text;
    for (size_t k = 0; k < line.size();) {
        char32_t ch = (unsigned char)line[k];
        int len = utf8 ? Utf8At(line, k, &ch) : 1;
        if (!utf8 && ch >= 0x80)
            ch = ch >= 0xC0 ? 0x0410 + (ch - 0xC0) : Cp1251High[ch - 0x80];
        text += ch;
        k += len ? (size_t)len : 1;
    }
    return text;
}

char32_t ReferenceLower(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0x0410 && c <= 0x042F))
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    return c == 0x0490 ? 0x0491 : c;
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

bool ReferenceIsUtf8(const std::string& text)
{
    bool multiByte = false;
    for (size_t k = 0; k < text.size();) {
        char32_t ch;
        int len = Utf8At(text, k, &ch);
        if (len == 0)
            return false;
        multiByte |= len > 1;
        k += (size_t)len;
    }
    return multiByte;
}

std::u32string ReferenceKey(const std::string& line, uint16_t options, bool utf8)
{
    std::u32string key;
    for (char32_t c : Decode(line, utf8)) {
        bool blank = c == ' ' || c == '\t';
        if (blank && (options & SCAN_IGNOREBLANKS))
            continue;
        if (blank && (options & SCAN_COLLAPSEBLANKS)) {
            if (key.empty() || key.back() != ' ')
                key += ' ';
            continue;
        }
        key += (options & SCAN_IGNORECASE) ? ReferenceLower(c) : c;
    }
    if ((options & SCAN_COLLAPSEBLANKS) && !(options & SCAN_IGNOREBLANKS) && !key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

std::string CheckProtocol(const ScanRun& run, const std::string& first, const std::string& second, uint16_t options)
{
    std::vector<std::string> lines[2] = {SplitText(first), SplitText(second)};
    bool utf8[2] = {ReferenceIsUtf8(first), ReferenceIsUtf8(second)};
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
                ReferenceKey(lines[s][(size_t)line[s]], options, utf8[s]) !=
                 ReferenceKey(lines[1 - s][(size_t)other[s]], options, utf8[1 - s])))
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
