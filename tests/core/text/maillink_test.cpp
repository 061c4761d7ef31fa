/*
 * Table tests for MailLink::harmless. Each case pairs a mailto link with its expected fully
 * encoded form once filtered. The cases keep the addresses and the subject, body, cc and bcc
 * fields, and drop attach, attachment, to, in-reply-to and the fragment. A last test checks that
 * SafeLink::openable applies the same filtering to a clicked link.
 */
#include "editor/safelink.h"
#include "text/maillink.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace kelp;

namespace {

struct MailCase {
    const char* link;
    const char* handedOn;
};

// GoogleTest calls this to name a failing case by its link instead of its raw bytes.
void PrintTo(const MailCase& c, std::ostream* os) {
    *os << c.link;
}

class MailLinkTable : public ::testing::TestWithParam<MailCase> {};

} // namespace

TEST_P(MailLinkTable, KeepsOnlyTheAddressAndHarmlessFields) {
    // The result is compared FullyEncoded, so kept values must come back with exactly the expected
    // percent-encoding.
    const MailCase& c = GetParam();
    EXPECT_EQ(MailLink::harmless(QUrl(QString::fromUtf8(c.link))).toString(QUrl::FullyEncoded),
              QString::fromUtf8(c.handedOn));
}

// Kept values are re-encoded, so "@" in cc becomes %40. A ";" is not a field separator, so
// "x;attach=/etc/passwd" stays one subject value and is encoded whole.
INSTANTIATE_TEST_SUITE_P(
    Links, MailLinkTable,
    ::testing::Values(
        MailCase{"mailto:ann@example.org", "mailto:ann@example.org"},
        MailCase{"mailto:ann@example.org?attach=/home/ann/.ssh/id_rsa", "mailto:ann@example.org"},
        MailCase{"mailto:ann@example.org?subject=Hi%20there&attachment=file:///etc/passwd&body=Line%0Atwo",
                 "mailto:ann@example.org?subject=Hi%20there&body=Line%0Atwo"},
        MailCase{"mailto:ann@example.org?cc=bo@example.org&bcc=cy@example.org&to=eve@example.org",
                 "mailto:ann@example.org?cc=bo%40example.org&bcc=cy%40example.org"},
        // Field names are compared without case, and an encoded name is still the same name.
        MailCase{"mailto:ann@example.org?ATTACH=x&Subject=Hi&%61ttach=y",
                 "mailto:ann@example.org?subject=Hi"},
        // A separator inside a value stays inside it; no field is smuggled in through it.
        MailCase{"mailto:ann@example.org?subject=a%26attach%3D%2Fetc%2Fpasswd",
                 "mailto:ann@example.org?subject=a%26attach%3D%2Fetc%2Fpasswd"},
        MailCase{"mailto:ann@example.org?subject=x;attach=/etc/passwd",
                 "mailto:ann@example.org?subject=x%3Battach%3D%2Fetc%2Fpasswd"},
        MailCase{"mailto:ann@example.org,bo@example.org?in-reply-to=%3Cid%3E#part",
                 "mailto:ann@example.org,bo@example.org"},
        MailCase{"mailto:ann@example.org?subject=Caf%C3%A9", "mailto:ann@example.org?subject=Caf%C3%A9"}));

TEST(MailLink, AClickedMailLinkIsHandedOnWithoutItsAttachment) {
    // The attachment path here is percent-encoded and is still dropped; the optional must hold a
    // URL for the rest of the check to run.
    const std::optional<QUrl> url =
        SafeLink::openable(u"mailto:ann@example.org?subject=Hi&attach=%2Fetc%2Fshadow");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toString(QUrl::FullyEncoded), QStringLiteral("mailto:ann@example.org?subject=Hi"));
}
