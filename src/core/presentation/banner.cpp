#include "banner.h"

namespace kelp {

std::optional<Banner> Banner::forNote(const Note& note, bool canOpenInNotes) {
    if (note.trashed)
        return Banner{QStringLiteral("user-trash"), QStringLiteral("This note is in the Trash."),
                      QStringLiteral("Restore"), Action::restore};
    if (note.readOnly) {
        Banner banner{
            QStringLiteral("mail-attachment"),
            QStringLiteral("This note has images or attachments. Edit it in Apple Notes to keep them safe."),
            {},
            Action::none};
        if (note.appleID && canOpenInNotes) {
            banner.actionTitle = QStringLiteral("Open in Notes");
            banner.action = Action::openInNotes;
        }
        return banner;
    }
    return std::nullopt;
}

} // namespace kelp
