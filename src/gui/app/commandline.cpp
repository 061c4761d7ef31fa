/*
 * Turns kelp's argument list into an Outcome without touching the display. A QCommandLineParser is
 * set up with help, version, a positional files slot, and every Qt option registered but hidden
 * from the help. Registering them lets Qt's options pass parsing and stay for QApplication to
 * read. A parse error yields exit status 2 with the error and the usage on standard error. Help or
 * version yields output and no run; anything else leaves the default Outcome, which runs.
 */
#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace kelp::CommandLine {
namespace {

// Options that QGuiApplication and QApplication read themselves; with a value or without.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "title",         "name"};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

Outcome parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -style); read them as such, not as letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "kelp::CommandLine", "Kelp, a calm Markdown notes app. Only one Kelp runs per user: "
                             "launching it again brings the running window forward."));
    // parse() is used rather than process(), which would print and end the process itself; here
    // the caller decides what to print and when.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QCoreApplication::translate("kelp::CommandLine", "Accepted and ignored."),
                                 QStringLiteral("[files…]"));
    for (const char* name : kQtOptionsWithValue) {
        // Giving a value name makes the option take one, so in "-style Fusion" the word Fusion is
        // consumed as the option's value rather than counted as a file.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    Outcome outcome;
    if (!parser.parse(arguments)) {
        outcome.run = false;
        outcome.exitCode = 2;
        outcome.standardError = QStringLiteral("kelp: %1\n\n%2").arg(parser.errorText(), parser.helpText());
        return outcome;
    }
    // When both are given, help wins over version.
    if (parser.isSet(help)) {
        outcome.run = false;
        outcome.standardOutput = parser.helpText();
    } else if (parser.isSet(version)) {
        outcome.run = false;
        outcome.standardOutput = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                               QCoreApplication::applicationVersion());
    }
    return outcome;
}

} // namespace kelp::CommandLine
