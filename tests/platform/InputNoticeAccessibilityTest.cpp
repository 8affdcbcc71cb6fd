// A refused entry as a screen reader hears it: the notice beside the field is a notification that
// carries its words, the field it speaks of controls it, and the field describes itself with the
// notice while it shows, then takes its own description back.
#include "AccessibleEventLog.h"
#include "DigitsOnlyValidator.h"
#include "FieldEntry.h"
#include "InputNotice.h"
#include "LengthLimitNotice.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using FieldEntry::ShowActive;

struct RefusalCase {
    const char* name;
    std::function<void(QLineEdit&)> prepare;
    QString notice;
};

const RefusalCase kRefusals[] = {
    {"a letter in a number field", [](QLineEdit& edit) { DigitsOnlyValidator::Set(edit, true); },
     QStringLiteral("You can only type a number here.")},
    {"a character past the limit",
     [](QLineEdit& edit) {
         edit.setMaxLength(4);
         edit.setText(QStringLiteral("abcd"));
         LengthLimitNotice::Watch(edit);
     },
     QStringLiteral("You can type at most 4 characters here.")},
};

TEST(InputNoticeAccessibilityTest, ARefusedKeyIsANotificationTiedToTheField)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        AccessibleEventLog events;
        QWidget host;
        auto* edit = new QLineEdit(&host);
        auto* other = new QLineEdit(&host);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setAccessibleDescription(QStringLiteral("Port of the server"));
        c.prepare(*edit);
        ShowActive(host);
        edit->setFocus(Qt::MouseFocusReason);
        edit->end(false);
        ASSERT_TRUE(edit->hasFocus());

        QTest::keyClick(edit, Qt::Key_E);

        const InputNotice* notice = InputNotice::Of(*edit);
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->isVisible());
        const QList<AccessibleEventLog::Entry> alerts = AccessibleEventLog::Of(QAccessible::Alert);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].object.data(), notice);
        EXPECT_EQ(alerts[0].role, QAccessible::Notification);
        EXPECT_EQ(alerts[0].name, c.notice);
        EXPECT_EQ(edit->accessibleDescription(), c.notice);
        QAccessibleInterface* noticeNode = QAccessible::queryAccessibleInterface(const_cast<InputNotice*>(notice));
        ASSERT_NE(noticeNode, nullptr);
        bool controlledByField = false;
        for (const auto& [related, relation] : noticeNode->relations(QAccessible::Controller))
            controlledByField = controlledByField || related->object() == edit;
        EXPECT_TRUE(controlledByField);

        // A second refusal speaks again; the field's own description still comes back after both.
        QTest::keyClick(edit, Qt::Key_E);
        EXPECT_EQ(AccessibleEventLog::Of(QAccessible::Alert).size(), 2);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(notice->isVisible());
        EXPECT_EQ(edit->accessibleDescription(), QStringLiteral("Port of the server"));
    }
}

} // namespace
