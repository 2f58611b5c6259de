// Runs a fuzz target in the ordinary build, without the fuzzer: every input kept in its corpus
// folder, then variants of them and blobs of chance bytes drawn from a fixed seed, so that the
// run is the same each time. A crash names the input that caused it.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// What is being read now, for the crash report: the handler may only write fixed memory.
char gCurrentInput[512] = "(none)";

void ReportCrash(int signal) {
    const char head[] = "\nThe fuzz target crashed on input: ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, gCurrentInput, std::strlen(gCurrentInput));
    (void)!write(2, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class Chance {
public:
    explicit Chance(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(Next() % bound); }

private:
    std::uint64_t state_;
};

void Run(const std::vector<std::uint8_t>& input, const std::string& name) {
    std::snprintf(gCurrentInput, sizeof gCurrentInput, "%s", name.c_str());
    // An empty vector's data may be null; the fuzzer always passes a valid pointer.
    static const std::uint8_t kNothing = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &kNothing : input.data(), input.size());
}

std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes, Chance& chance) {
    switch (chance.Below(5)) {
    case 0: // a few bytes flipped
        for (std::size_t n = 1 + chance.Below(4); n > 0 && !bytes.empty(); --n)
            bytes[chance.Below(bytes.size())] ^= static_cast<std::uint8_t>(1u << chance.Below(8));
        break;
    case 1: // cut short
        bytes.resize(chance.Below(bytes.size() + 1));
        break;
    case 2: { // chance bytes put in
        std::size_t at = chance.Below(bytes.size() + 1);
        std::vector<std::uint8_t> extra(1 + chance.Below(16));
        for (auto& b : extra)
            b = static_cast<std::uint8_t>(chance.Next());
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
        break;
    }
    case 3: // a stretch written with an extreme value
        if (!bytes.empty()) {
            std::size_t at = chance.Below(bytes.size());
            std::size_t length = std::min(bytes.size() - at, 1 + chance.Below(4));
            std::uint8_t value = chance.Below(2) ? 0xFF : 0x00;
            std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), length, value);
        }
        break;
    default: { // a stretch repeated
        if (!bytes.empty()) {
            std::size_t at = chance.Below(bytes.size());
            std::size_t length = std::min(bytes.size() - at, 1 + chance.Below(32));
            std::vector<std::uint8_t> copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                           bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(chance.Below(bytes.size() + 1)), copy.begin(),
                         copy.end());
        }
        break;
    }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, ReportCrash);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> corpus;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        if (!std::filesystem::is_directory(argv[i], error))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            corpus.emplace_back(file.string(), std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
        }
    }

    for (const auto& [name, bytes] : corpus)
        Run(bytes, name);

    Chance chance(0x51C0FFEE);
    constexpr int kVariantsPerInput = 24;
    for (const auto& [name, bytes] : corpus)
        for (int n = 0; n < kVariantsPerInput; ++n)
            Run(Mutate(bytes, chance), name + " (variant " + std::to_string(n) + ")");

    constexpr int kBlobs = 256;
    for (int n = 0; n < kBlobs; ++n) {
        std::vector<std::uint8_t> blob(chance.Below(n < kBlobs / 2 ? 64 : 4096));
        for (auto& b : blob)
            b = static_cast<std::uint8_t>(chance.Next());
        Run(blob, "chance bytes " + std::to_string(n));
    }
    std::printf("%zu inputs of the corpus, %zu variants and %d chance blobs read\n", corpus.size(),
                corpus.size() * kVariantsPerInput, kBlobs);
    return 0;
}
