// plainKey, decodeEntities and wrapKeepingSpaces on any text.
#include "fuzzinput.h"

#include "noteshtml/noteshtml.h"
#include "text/unicodetext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelp;
    const QString text = fuzz::textFrom(data, size);
    const QString key = NotesHTML::plainKey(text);
    // plainKey must be idempotent: keying a key changes nothing.
    fuzz::require(NotesHTML::plainKey(key) == key, "a key is its own key");
    const QString decoded = NotesHTML::decodeEntities(text);
    // Each entity is replaced by something no longer than itself, as "&amp;" (five units) becomes
    // "&".
    fuzz::require(decoded.size() <= text.size(), "decoding never lengthens the text");
    if (!text.contains(u'&'))
        fuzz::require(decoded == text, "text without entities is left alone");
    const QString wrapped = NotesHTML::wrapKeepingSpaces(text, u"**");
    // The run without leading or trailing horizontal space must appear whole between the markers;
    // for "  hi " the result must contain "**hi**".
    const QStringView core = Text::trimmedHorizontal(text);
    if (core.isEmpty())
        fuzz::require(wrapped == text, "a blank run is left alone");
    else
        fuzz::require(wrapped.contains(QStringLiteral("**") + core.toString() + QStringLiteral("**")),
                      "the markers hold the trimmed run intact");
    return 0;
}
