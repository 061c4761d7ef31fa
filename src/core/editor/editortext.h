#pragma once

#include <QString>
#include <QStringView>

namespace kelp::EditorText {

// The text as the editor holds it. The editor's document keeps lines, not line-break characters:
// "\r\n", a lone "\r", U+2029 and the document's frame marks U+FDD0 and U+FDD1 all become line
// breaks, which the editor gives back as "\n". Comparing a note's text in this form with the editor's
// tells a real outside change from a difference of line endings.
QString normalized(QStringView text);

} // namespace kelp::EditorText
