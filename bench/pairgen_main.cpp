// twinlook-pairgen DIR: writes every synthetic pair of pairgen.h to DIR as NAME.1 and NAME.2, for
// the whole-process timings of scan_vs_peers.py, and the pair over the engine's limit.
#include <cstdio>
#include <string>

#include "pairgen.h"

namespace {

bool WriteFile(const std::string& name, const std::string& text)
{
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: twinlook-pairgen DIR\n", stderr);
        return 2;
    }
    std::vector<BenchPair> pairs = MakeAllPairs();
    pairs.push_back(MakeOverLimitPair());
    for (const BenchPair& pair : pairs) {
        std::string stem = std::string(argv[1]) + "/" + pair.name;
        if (!WriteFile(stem + ".1", pair.first) || !WriteFile(stem + ".2", pair.second)) {
            std::fprintf(stderr, "twinlook-pairgen: cannot write %s\n", stem.c_str());
            return 1;
        }
        std::printf("%s\n", pair.name.c_str());
    }
    return 0;
}
