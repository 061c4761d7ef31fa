/*
 * Picks the one banner, if any, that explains why a note cannot be edited. It checks the Trash
 * first, then the service lock, then read-only, and the first case that applies wins. Every text
 * and button title is translated in the "kelp::Banner" context.
 */
#include "banner.h"

#include <QCoreApplication>

namespace kelp {

std::optional<Banner> Banner::forNote(const Note& note, bool canOpenInNotes, bool lockedInService) {
    // The Trash is checked first so that a trashed note that is also read-only still offers
    // Restore.
    if (note.trashed)
        return Banner{QStringLiteral("user-trash"),
                      QCoreApplication::translate("kelp::Banner", "This note is in the Trash."),
                      QCoreApplication::translate("kelp::Banner", "Restore"), Action::restore};
    // A locked note gets text only: no button title and Action::none.
    if (lockedInService)
        return Banner{QStringLiteral("system-lock-screen"),
                      QCoreApplication::translate(
                          "kelp::Banner", "This note is locked with a password in the notes service. It "
                                          "stays read-only here until it is unlocked there."),
                      {},
                      Action::none};
    if (note.readOnly) {
        // Only where the notes service has an application of its own can the banner send a person there.
        Banner banner{
            QStringLiteral("mail-attachment"),
            canOpenInNotes
                ? QCoreApplication::translate("kelp::Banner", "This note has images or attachments. Edit it "
                                                              "in Apple Notes to keep them safe.")
                : QCoreApplication::translate("kelp::Banner", "This note has images or attachments that Kelp "
                                                              "cannot show. It stays read-only to keep them "
                                                              "safe."),
            {},
            Action::none};
        // The button needs both a linked note and an application to open it in. Without either,
        // the attachment banner stays without an action.
        if (note.appleID && canOpenInNotes) {
            banner.actionTitle = QCoreApplication::translate("kelp::Banner", "Open in Notes");
            banner.action = Action::openInNotes;
        }
        return banner;
    }
    // A note that is neither trashed, locked nor read-only shows no banner.
    return std::nullopt;
}

} // namespace kelp
