// noteshtml_print md2html|html2md|key [file]: prints the conversion of a file (or of standard input).
#include "noteshtml/noteshtml.h"

#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s md2html|html2md|key [file]\n", argv[0]);
        return 2;
    }
    QFile file;
    // With a file argument the comma expression names the file and then opens it; otherwise
    // standard input is read.
    const bool opened =
        argc == 3 ? (file.setFileName(QString::fromLocal8Bit(argv[2])), file.open(QIODevice::ReadOnly))
                  : file.open(stdin, QIODevice::ReadOnly);
    if (!opened) {
        std::fprintf(stderr, "cannot read the input\n");
        return 1;
    }
    const QString input = QString::fromUtf8(file.readAll());
    QString output;
    // An unknown mode also exits with 2, after the input has already been read.
    if (std::strcmp(argv[1], "md2html") == 0)
        output = kelp::NotesHTML::fromMarkdown(input);
    else if (std::strcmp(argv[1], "html2md") == 0)
        output = kelp::NotesHTML::toMarkdown(input);
    else if (std::strcmp(argv[1], "key") == 0)
        output = kelp::NotesHTML::plainKey(input);
    else
        return 2;
    const QByteArray bytes = output.toUtf8();
    // The explicit byte count writes NUL characters too; the newline after it is added for the
    // terminal and is not part of the conversion.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
