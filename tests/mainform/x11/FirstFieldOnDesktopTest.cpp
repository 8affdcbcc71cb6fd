// The recipient editors on a desktop with a window manager: opened over a list that has entries,
// once active they hold the keys in their first field to fill, as the window system hands them.
#include "CMailEdit.h"
#include "CPhoneEdit.h"
#include "DesktopSession.h"
#include "KeyboardUser.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

struct EditorCase {
    const char* name;
    std::function<std::unique_ptr<CRecipientEditDlg>()> open;
    const char* firstField;
};

void PrintTo(const EditorCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirstFieldOnDesktopTest : public testing::TestWithParam<EditorCase> {};

TEST_P(FirstFieldOnDesktopTest, TheActiveEditorHoldsTheKeysInItsFirstField)
{
    if (!DesktopSkipReason().isEmpty())
        GTEST_SKIP() << DesktopSkipReason().toStdString();
    const std::unique_ptr<CRecipientEditDlg> editor = GetParam().open();
    ASSERT_TRUE(editor->Create());
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor.get(); }, kWindowWaitMs));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->accessibleName().toStdString(), GetParam().firstField);
}

const EditorCase kEditors[] = {
    {"Mail", [] { return std::make_unique<CMailEdit>(QStringLiteral("a@b.com;c@d.org"), QStringLiteral("Ann;")); },
     "E-mail address"},
    {"Phone", [] { return std::make_unique<CPhoneEdit>(QStringLiteral("0123;0456"), QStringLiteral("Ann;Bob")); },
     "Phone number"},
};

INSTANTIATE_TEST_SUITE_P(Editors, FirstFieldOnDesktopTest, testing::ValuesIn(kEditors),
                         [](const testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

} // namespace
