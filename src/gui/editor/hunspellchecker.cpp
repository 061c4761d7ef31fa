/*
 * Finds Hunspell dictionaries in a list of folders and wraps one of them for spell checking, with
 * cached answers and a personal word list. The static helpers search the folders for an .aff/.dic
 * pair: first those named in DICPATH, then the standard data locations, then fixed system paths.
 * shared and forLanguage keep one checker per process and one per language. Each checker converts
 * words into the dictionary's declared encoding before asking Hunspell, and converts suggestions
 * back. An added word goes into the cache, into Hunspell and onto the end of the personal file,
 * which the constructor reads again at the next start.
 */
#include "hunspellchecker.h"

#include "storage/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <hunspell/hunspell.hxx>

namespace kelp {
namespace {

QStringList dictionaryFolders() {
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("DICPATH");
    // DICPATH is split on colons, and empty entries such as those from "a::b" are dropped.
    if (!fromEnvironment.isEmpty())
        folders += fromEnvironment.split(u':', Qt::SkipEmptyParts);
    folders += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("hunspell"),
                                         QStandardPaths::LocateDirectory);
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts")
            << QStringLiteral("/usr/share/myspell");
    // removeDuplicates keeps the first occurrence, so the search order of earlier folders is kept.
    folders.removeDuplicates();
    return folders;
}

// Typographic apostrophes are spelled with the plain one in the dictionaries.
QString dictionaryForm(const QString& word) {
    QString form = word;
    form.replace(QChar(0x2019), u'\'');
    return form;
}

} // namespace

QString HunspellChecker::dictionaryPath(const QString& language) {
    // The first folder that holds both files of the pair wins.
    for (const QString& folder : dictionaryFolders()) {
        const QString base = QDir(folder).filePath(language);
        if (QFileInfo::exists(base + QStringLiteral(".aff")) &&
            QFileInfo::exists(base + QStringLiteral(".dic")))
            return base;
    }
    return QString();
}

QString HunspellChecker::defaultPersonalWordsPath() {
    return QDir(DataFolder::defaultLocation()).filePath(QStringLiteral("Spelling Words.txt"));
}

QStringList HunspellChecker::installedLanguages() {
    QStringList languages;
    for (const QString& folder : dictionaryFolders()) {
        for (const QFileInfo& dic : QDir(folder).entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
            const QString language = dic.completeBaseName();
            // A .dic without its .aff is not listed. Every name appears once even when several
            // folders hold it.
            if (!languages.contains(language) && !dictionaryPath(language).isEmpty())
                languages << language;
        }
    }
    languages.sort();
    return languages;
}

std::shared_ptr<HunspellChecker> HunspellChecker::forLanguage(const QString& language) {
    // This function-local map lives until exit. Every call for one language returns the same
    // checker, with one answer cache.
    static QHash<QString, std::shared_ptr<HunspellChecker>> checkers;
    std::shared_ptr<HunspellChecker>& checker = checkers[language];
    if (!checker)
        checker = std::make_shared<HunspellChecker>(language, defaultPersonalWordsPath());
    return checker;
}

std::shared_ptr<HunspellChecker> HunspellChecker::shared() {
    static const std::shared_ptr<HunspellChecker> checker = [] {
        QString language = QLocale::system().name();
        // American English is used when the desktop's language has no dictionary installed.
        if (dictionaryPath(language).isEmpty())
            language = QStringLiteral("en_US");
        return std::make_shared<HunspellChecker>(language, defaultPersonalWordsPath());
    }();
    return checker;
}

HunspellChecker::HunspellChecker(const QString& language, const QString& personalWordsPath)
    : m_personalWordsPath(personalWordsPath) {
    const QString base = dictionaryPath(language);
    // Without a dictionary m_hunspell stays null, so isAvailable is false, isCorrect answers true
    // and suggestions is empty.
    if (base.isEmpty())
        return;
    const QByteArray aff = QFile::encodeName(base + QStringLiteral(".aff"));
    const QByteArray dic = QFile::encodeName(base + QStringLiteral(".dic"));
    m_hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    const auto known = QStringConverter::encodingForName(encoding.toLatin1().constData());
    // An encoding name Qt does not know falls back to UTF-8, for both directions.
    m_encoder = QStringEncoder(known.value_or(QStringConverter::Utf8));
    m_decoder = QStringDecoder(known.value_or(QStringConverter::Utf8));

    QFile personal(m_personalWordsPath);
    if (personal.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The file is read as UTF-8, which is how addToDictionary writes it: one word a line, with
        // empty lines skipped.
        const QStringList words = QString::fromUtf8(personal.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& word : words)
            m_hunspell->add(encode(word.trimmed()));
    }
}

HunspellChecker::~HunspellChecker() = default;

std::string HunspellChecker::encode(const QString& word) {
    const QByteArray bytes = m_encoder.encode(dictionaryForm(word));
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString HunspellChecker::decode(const std::string& word) {
    return m_decoder.decode(QByteArrayView(word.data(), qsizetype(word.size())));
}

bool HunspellChecker::isCorrect(const QString& word) {
    if (!m_hunspell)
        return true;
    // The cache key is the word exactly as given, before the apostrophe is replaced, so each
    // spelling of a word is cached on its own.
    const auto known = m_answers.constFind(word);
    if (known != m_answers.constEnd())
        return *known;
    const bool correct = m_hunspell->spell(encode(word));
    m_answers.insert(word, correct);
    return correct;
}

QStringList HunspellChecker::suggestions(const QString& word) {
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string& suggestion : m_hunspell->suggest(encode(word)))
        out << decode(suggestion);
    return out;
}

void HunspellChecker::addToDictionary(const QString& word) {
    const QString clean = word.trimmed();
    // A word with a line break would split into several lines of the file, so it is refused.
    if (clean.isEmpty() || clean.contains(u'\n'))
        return;
    // The word counts as correct at once, through the cache, whether or not a dictionary is
    // loaded.
    m_answers.insert(clean, true);
    if (m_hunspell)
        m_hunspell->add(encode(clean));
    // The folder is created when missing. If the file cannot be opened, the word is still accepted
    // for this run but is not kept.
    QDir().mkpath(QFileInfo(m_personalWordsPath).absolutePath());
    QFile personal(m_personalWordsPath);
    if (personal.open(QIODevice::Append | QIODevice::Text))
        personal.write((clean + u'\n').toUtf8());
}

} // namespace kelp
