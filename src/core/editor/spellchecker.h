#pragma once

#include <QString>
#include <QStringList>

namespace kelp {

// A spelling dictionary as the editor uses it. The GUI provides one backed by Hunspell; tests use
// their own.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;

    // False when no dictionary could be loaded; then nothing is marked.
    virtual bool isAvailable() const = 0;
    virtual bool isCorrect(const QString& word) = 0;
    virtual QStringList suggestions(const QString& word) = 0;
    // Accepts the word from now on, and remembers it for later sessions.
    virtual void addToDictionary(const QString& word) = 0;
};

} // namespace kelp
