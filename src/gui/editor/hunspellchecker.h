#pragma once

#include "editor/spellchecker.h"

#include <QHash>
#include <QString>
#include <QStringConverter>

#include <memory>

class Hunspell;

namespace kelp {

// Spell checking with Hunspell and the dictionaries the system has installed (the hunspell-* packages),
// plus a personal word list: a text file, one word a line, read at start and appended to by "Add to
// Dictionary". Answers are remembered per word, so checking the visible part of a note again after a
// keystroke costs little.
class HunspellChecker : public SpellChecker {
public:
    // `language` as in "en_US"; the dictionary is looked for in the usual folders. Without one the
    // checker is unavailable and marks nothing.
    HunspellChecker(const QString& language, const QString& personalWordsPath);
    ~HunspellChecker() override;

    // The checker for the desktop's language (American English when there is no dictionary for it)
    // with the word list in the data folder; made once per process.
    static std::shared_ptr<HunspellChecker> shared();
    static QString defaultPersonalWordsPath();
    // The .aff/.dic pair for a language, or empty when none is installed.
    static QString dictionaryPath(const QString& language);
    // Every language with an .aff/.dic pair in the dictionary folders, sorted.
    static QStringList installedLanguages();
    // The checker for one language, made once per process and language (with the same word list).
    static std::shared_ptr<HunspellChecker> forLanguage(const QString& language);

    bool isAvailable() const override { return m_hunspell != nullptr; }
    bool isCorrect(const QString& word) override;
    QStringList suggestions(const QString& word) override;
    void addToDictionary(const QString& word) override;

private:
    std::string encode(const QString& word);
    QString decode(const std::string& word);

    std::unique_ptr<Hunspell> m_hunspell;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QString m_personalWordsPath;
    QHash<QString, bool> m_answers;
};

} // namespace kelp
