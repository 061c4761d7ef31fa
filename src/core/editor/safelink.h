#pragma once

#include <QStringView>
#include <QUrl>

#include <optional>

namespace kelp::SafeLink {

// The address a click on a link may hand to the desktop: only web pages (http, https, with a host)
// and mail addresses (mailto, with a recipient). The target is cleaned first: surrounding white space
// and every control character go (browsers drop them too, so "java\tscript:" must not pass as
// something else), and the scheme is compared without case. Anything else (file:, javascript:,
// data:, custom schemes, relative paths) gives none and is never opened.
std::optional<QUrl> openable(QStringView target);

} // namespace kelp::SafeLink
