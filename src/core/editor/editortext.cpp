/*
 * Copies the text with each CR, CRLF pair, U+2029, U+FDD0 and U+FDD1 turned into one line feed, so
 * the result is never longer than the input.
 */
#include "editortext.h"

namespace kelp::EditorText {

QString normalized(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\r':
            // A CR directly followed by LF is a single break, so skipping the LF keeps "\r\n" from
            // giving two lines.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u'\n';
            break;
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1:
            out += u'\n';
            break;
        default:
            out += QChar(c);
        }
    }
    return out;
}

} // namespace kelp::EditorText
