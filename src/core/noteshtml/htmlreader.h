#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace kelp::NotesHTML {

// The character style of a run of text.
struct Style {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool code = false;
    bool underline = false;
    std::optional<QString> href; // target of the innermost link, if it has one
};

// One run of text of the line being built.
struct Seg {
    QString text;
    Style style;
    double size = 0; // font size in px of the innermost sized element; 0 when none is known
};

// Reads the service's HTML as tag soup: tags and text runs in order, a few stacks and counters for the
// open elements, and a Markdown line emitted each time a block ends. Unbalanced input is tolerated.
class HtmlReader {
public:
    QString read(QStringView html);

    // Deeper list nesting than this is written at this indentation: past it the prefix would make
    // the output grow with the square of the input, and no note nests lists anywhere near so deep.
    static constexpr qsizetype kMaxListIndent = 32;

private:
    void text(QStringView raw);
    void tag(QStringView name, bool closing, QStringView attributes);
    void flushIfPending();
    void flush(bool force);
    int inferredHeadingLevel() const;
    void recomputeStyle();

    // The open sized elements. An end tag removes the topmost entry of its own name, which may sit
    // below others; entries are marked dead instead of erased so each tag costs constant time.
    class SizeStack {
    public:
        void push(int kind, double size);
        void popTopmost(int kind);
        double top() const { return m_entries.empty() ? 0 : m_entries.back().size; }

    private:
        struct Entry {
            double size;
            bool live;
        };
        std::vector<Entry> m_entries;
        std::array<std::vector<std::size_t>, 5> m_byKind;
    };

    struct OpenList {
        bool ordered;
        qint64 count;
    };

    std::vector<Seg> m_runs;
    QStringList m_lines;
    std::optional<QString> m_prefix;
    int m_headingLevel = 0;
    bool m_inQuote = false;
    std::vector<OpenList> m_lists;
    SizeStack m_sizes;
    std::vector<std::optional<QString>> m_links;
    qsizetype m_bold = 0;
    qsizetype m_italic = 0;
    qsizetype m_strike = 0;
    qsizetype m_code = 0;
    qsizetype m_underline = 0;
    qsizetype m_skipDepth = 0;
    Style m_style;
};

} // namespace kelp::NotesHTML
