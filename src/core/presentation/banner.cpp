#include "banner.h"

namespace kelp {

std::optional<Banner> Banner::forNote(const Note& note, bool lockedInService) {
    if (note.trashed)
        return Banner{QStringLiteral("user-trash"), QStringLiteral("This note is in the Trash."),
                      QStringLiteral("Restore"), Action::restore};
    if (lockedInService)
        return Banner{QStringLiteral("system-lock-screen"),
                      QStringLiteral("This note is locked with a password in the notes service. It stays "
                                     "read-only here until it is unlocked there."),
                      {},
                      Action::none};
    if (note.readOnly) {
        Banner banner{
            QStringLiteral("mail-attachment"),
            QStringLiteral("This note has images or attachments. Edit it in Apple Notes to keep them safe."),
            {},
            Action::none};
        if (note.appleID) {
            banner.actionTitle = QStringLiteral("Open in Notes");
            banner.action = Action::openInNotes;
        }
        return banner;
    }
    return std::nullopt;
}

} // namespace kelp
