#pragma once

#include <QUrl>

namespace kelp::MailLink {

// A mailto: address with only what a mail link may ask of the mail client: the recipients and the
// fields subject, body, cc and bcc (names compared without case). Everything else goes — attach and
// attachment above all, which some clients honour and which would send a file of the person's
// without their noticing — and so does the fragment. The kept values are encoded afresh, so no
// separator hidden in one of them can smuggle in another field.
QUrl harmless(const QUrl& mailto);

} // namespace kelp::MailLink
