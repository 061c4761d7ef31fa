/*
 * Builds the Sync pane from two form sections and keeps it in step with the note store and sync
 * controller. A person's actions go one way, straight to the store or controller; every change
 * signal from either comes back through refresh(), which rewrites all shown state with the switch
 * and picker signals blocked so that showing a value never writes it back. The constructor ends
 * with one refresh() to fill the initial state.
 */
#include "syncsettings.h"

#include "settingslook.h"
#include "store/notestore.h"
#include "sync/synccontroller.h"
#include "toggleswitch.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <unicode/datefmt.h>

#include <memory>

namespace kelp {
namespace {

const QColor kErrorOrange(255, 149, 0);

QString howItWorks() {
    // The context string matches the class's own tr() context, so this text is translated
    // alongside the pane's other strings.
    return QCoreApplication::translate(
        "kelp::SyncSettings",
        "New notes you add in Kelp or in the notes service show up on the other side within a few seconds, "
        "and edits and deletes go both ways. Notes that were already in the notes service before you turned "
        "sync on are left alone. Notes with images or attachments are read-only here, and so are notes "
        "locked with a password there. If the service suddenly stops listing many notes, Kelp keeps them "
        "and asks you what to do. Pins and the archive stay in Kelp.");
}

// An abbreviated date with the time to the second, as the user's locale writes them.
QString dateAndTime(Timestamp t) {
    // ICU's medium date and medium time styles in the default locale; the unique_ptr owns the
    // formatter, which is created anew on each call.
    const std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kMedium, icu::Locale::getDefault()));
    const QDateTime time = dateTimeFromTimestamp(t);
    // If ICU cannot create a formatter, Qt's short locale format is used instead.
    if (!formatter)
        return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
    icu::UnicodeString out;
    formatter->format(UDate(time.toMSecsSinceEpoch()), out);
    // ICU strings hold UTF-16 code units, as QChar does, so the buffer is copied as it is with its
    // explicit length.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

} // namespace

const QList<SyncSettings::Interval>& SyncSettings::intervals() {
    // Built once on first call, so the labels are translated at that point. The seconds become
    // each combo item's data, which refresh() matches against the stored interval.
    static const QList<Interval> choices{
        {tr("3 seconds (instant)"), 3},
        {tr("10 seconds"), 10},
        {tr("30 seconds"), 30},
        {tr("1 minute"), 60},
    };
    return choices;
}

QString SyncSettings::lastSyncText(std::optional<double> lastSync) {
    // An empty optional means no sync has succeeded yet.
    return lastSync ? dateAndTime(*lastSync) : tr("Never");
}

SyncSettings::SyncSettings(NoteStore& store, SyncController& sync, std::function<void()> openNotesService,
                           QWidget* parent)
    : SettingsForm(parent), m_store(store), m_syncController(sync),
      m_openNotesService(std::move(openNotesService)) {
    FormSection* main = addSection();
    m_sync = new ToggleSwitch;
    m_sync->setAccessibleName(tr("Sync with Apple Notes"));
    auto* switchLabel = new QWidget;
    auto* labelLine = new QHBoxLayout(switchLabel);
    labelLine->setContentsMargins(0, 0, 0, 0);
    labelLine->setSpacing(8);
    // The switch's accessible name doubles as its visible label, so both read the same.
    auto* label = new QLabel(m_sync->accessibleName(), switchLabel);
    labelLine->addWidget(label);
    main->addRow(switchLabel, m_sync);
    main->linkLabel(label, m_sync);

    m_interval = new QComboBox;
    for (const Interval& interval : intervals())
        m_interval->addItem(interval.label, interval.seconds);
    main->addRow(tr("Check Apple Notes every"), m_interval);

    m_lastSync = makeValueLabel();
    main->addRow(tr("Last sync"), m_lastSync);

    // The last run's error sits above the buttons, in the same row, so hiding it leaves no empty row.
    auto* actions = new QWidget;
    auto* actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 0, 0, 0);
    actionColumn->setSpacing(8);
    m_error = new QLabel(actions);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->setFont(SettingsLook::calloutFont(font()));
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, kErrorOrange);
    m_error->setPalette(errorPalette);
    actionColumn->addWidget(m_error);
    // Shown only while a person has to decide about notes the service no longer lists.
    m_missingActions = new QWidget(actions);
    auto* missingRow = new QHBoxLayout(m_missingActions);
    missingRow->setContentsMargins(0, 0, 0, 0);
    m_trashMissing = new QPushButton(tr("Move Them to the Trash"), m_missingActions);
    m_trashMissing->setObjectName(QStringLiteral("trashMissingNotes"));
    m_trashMissing->setToolTip(tr("The notes go to Kelp's Trash, as if they had been deleted in the "
                                  "notes service."));
    m_resendMissing = new QPushButton(tr("Keep Them and Send Again"), m_missingActions);
    m_resendMissing->setObjectName(QStringLiteral("resendMissingNotes"));
    m_resendMissing->setToolTip(tr("The notes stay in Kelp and are added to the notes service anew."));
    missingRow->addWidget(m_trashMissing);
    missingRow->addWidget(m_resendMissing);
    missingRow->addStretch(1);
    actionColumn->addWidget(m_missingActions);
    auto* buttonRow = new QHBoxLayout;
    m_syncNow = new QPushButton(tr("Sync Now"), actions);
    m_openService = new QPushButton(tr("Open Apple Notes"), actions);
    buttonRow->addWidget(m_syncNow);
    buttonRow->addWidget(m_openService);
    // Without an application of the notes service to open there is no such button.
    m_openService->setHidden(!m_openNotesService);
    buttonRow->addStretch(1);
    actionColumn->addLayout(buttonRow);
    main->addRow(actions);

    auto* paragraph = new QLabel(howItWorks());
    paragraph->setWordWrap(true);
    paragraph->setFont(SettingsLook::calloutFont(font()));
    SettingsLook::makeSecondary(paragraph);
    addSection(tr("How it works"))->addRow(paragraph);

    // refresh() blocks the switch's signals while setting it, so only a person's toggle reaches
    // the store.
    connect(m_sync, &ToggleSwitch::toggled, &m_store, &NoteStore::setSyncEnabled);
    // activated fires only on a person's choice, not on the setCurrentIndex in refresh(), so
    // showing the stored interval never writes it back.
    connect(m_interval, &QComboBox::activated, this,
            [this](int index) { m_store.setSyncInterval(m_interval->itemData(index).toDouble()); });
    connect(m_syncNow, &QPushButton::clicked, this, [this] { m_syncController.syncNow(true); });
    connect(m_trashMissing, &QPushButton::clicked, this, [this] { m_syncController.trashMissingNotes(); });
    connect(m_resendMissing, &QPushButton::clicked, this, [this] { m_syncController.resendMissingNotes(); });
    // Checked again although the button is hidden without a function, since calling an empty
    // std::function throws.
    connect(m_openService, &QPushButton::clicked, this, [this] {
        if (m_openNotesService)
            m_openNotesService();
    });
    // Each store or controller signal that can change what the pane shows triggers a full refresh;
    // the order of updates does not matter because refresh() reads everything anew.
    for (auto signal : {&NoteStore::syncEnabledChanged, &NoteStore::syncIntervalChanged})
        connect(&m_store, signal, this, &SyncSettings::refresh);
    for (auto signal : {&SyncController::statusChanged, &SyncController::lastSyncChanged,
                        &SyncController::missingNotesChanged})
        connect(&m_syncController, signal, this, &SyncSettings::refresh);
    refresh();
}

void SyncSettings::refresh() {
    {
        // Signals are blocked only inside this scope, for the two controls whose signals write to
        // the store.
        const QSignalBlocker blockSwitch(m_sync), blockPicker(m_interval);
        m_sync->setChecked(m_store.syncEnabled());
        // An interval that is not one of the choices (set by hand in the file) shows as no choice.
        m_interval->setCurrentIndex(m_interval->findData(m_store.syncInterval()));
    }
    m_interval->setEnabled(m_store.syncEnabled());
    m_lastSync->setText(lastSyncText(m_syncController.lastSync()));
    const SyncStatus& status = m_syncController.status();
    // The text is set on every refresh but shown only for an error status, so a message of any
    // other kind stays hidden.
    m_error->setText(status.message());
    m_error->setVisible(status.kind() == SyncStatus::Kind::error);
    // The two settling buttons appear as long as the controller lists any missing notes and
    // disappear once the list is empty again.
    m_missingActions->setVisible(!m_syncController.missingNotes().isEmpty());
}

} // namespace kelp
