// Repeats a slice of the input up to 512 KiB and runs every converter on it: an input that makes any
// of them superlinear shows up as a timeout (scripts/fuzz.sh sets one).
#include "fuzzinput.h"

#include "noteshtml/noteshtml.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelp;
    if (size == 0)
        return 0;
    constexpr std::size_t target = 512 * 1024;
    const bool utf16 = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const std::size_t skip = utf16 ? 2 : 0;
    const std::size_t slice = std::min<std::size_t>(size - skip, 256);
    if (slice == 0)
        return 0;
    std::vector<std::uint8_t> big(data, data + skip);
    big.reserve(target + skip);
    while (big.size() - skip + slice <= target)
        big.insert(big.end(), data + skip, data + skip + slice);
    const QString text = fuzz::textFrom(big.data(), big.size());
    (void)NotesHTML::fromMarkdown(text);
    (void)NotesHTML::toMarkdown(text);
    (void)NotesHTML::plainKey(text);
    (void)NotesHTML::decodeEntities(text);
    return 0;
}
