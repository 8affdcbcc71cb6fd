// Every length-limited text field, swept once over the templates and once over the pages: a key
// typed into a full field is refused with the notice that names the limit, so no field cuts what
// the user types without a word.
//  - templates: every edit and editable drop-down of every template, built as the program builds
//    it and given a limit as a page gives one;
//  - pages: every page of the page table, shown for a node of the rich project (or on its own),
//    on each of its tabs, with the limits its page sets.
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "DialogControls.h"
#include "DigitsOnlyValidator.h"
#include "InputNotice.h"
#include "LanguagePack.h"
#include "LengthLimitNotice.h"
#include "ModalDialogCanceller.h"
#include "PropertyPageTable.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "RichProjectPages.h"
#include "ScopedMessageBoxService.h"
#include "TreeNodeInfo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <map>

namespace {

QString tooMany(int limit)
{
    return QStringLiteral("You can type at most %1 characters here.").arg(limit);
}

QString shownNotice(const QLineEdit& edit)
{
    const InputNotice* notice = InputNotice::Of(edit);
    return notice && notice->isVisible() ? notice->text() : QString();
}

// The edit filled to its limit, the cursor at the end, and one more key typed: what the field
// fails to do, empty when it refused the key with the notice and kept its text.
QString fault(QLineEdit& edit)
{
    const QString before = edit.text();
    const QString full(edit.maxLength(), u'1');
    if (InputNotice* earlier = InputNotice::Of(edit))
        earlier->hide();
    edit.setFocus(Qt::MouseFocusReason);
    edit.setText(full);
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_1);
    QString problem;
    if (edit.text() != full)
        problem = QStringLiteral("the text became \"%1\"").arg(edit.text());
    else if (shownNotice(edit) != tooMany(edit.maxLength()))
        problem = QStringLiteral("no notice, or \"%1\"").arg(shownNotice(edit));
    edit.setText(before);
    return problem;
}

bool swept(const QLineEdit& edit)
{
    return LengthLimitNotice::IsLimited(edit) && !DigitsOnlyValidator::IsSet(edit) && !edit.isReadOnly() &&
           edit.isVisible() && edit.isEnabled() && !qobject_cast<QAbstractSpinBox*>(edit.parentWidget());
}

TEST(LengthLimitSweepTest, EveryEditOfEveryTemplateSpeaksAtItsLimit)
{
    const QDir folder(LanguagePack::ResourcePath(QStringLiteral("lang/dialogs")));
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    int edits = 0;
    for (const QString& file : files) {
        const unsigned templateId = QFileInfo(file).completeBaseName().toUInt();
        SCOPED_TRACE("template " + std::to_string(templateId));
        QWidget host;
        DialogControls controls(templateId);
        ASSERT_TRUE(controls.BuildControls(host));
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        for (const ControlTemplate& control : controls.dialogTemplate()->controls) {
            if (control.type != ControlType::Edit && control.type != ControlType::DropDown)
                continue;
            QWidget* widget = controls.control(control.id);
            auto* edit = control.type == ControlType::Edit ? qobject_cast<QLineEdit*>(widget)
                                                           : qobject_cast<QComboBox*>(widget)->lineEdit();
            ASSERT_NE(edit, nullptr) << control.id;
            if (control.has(ControlFlag::NumberOnly))
                continue;
            for (QWidget* w = edit; w && w != &host; w = w->parentWidget())
                w->setEnabled(true);
            edit->setReadOnly(false);
            edit->setMaxLength(3 + control.id % 5); // a page's limit
            ++edits;
            EXPECT_EQ(fault(*edit), QString()) << "control " << control.id;
        }
    }
    EXPECT_GT(edits, 0);
}

class LengthLimitPageSweepTest : public RichProjectPagesTest {
protected:
    // The limited fields the page shows now, each tried once.
    void tryFields(CPropertyUIDialog& page, QSet<const QLineEdit*>& tried)
    {
        for (QLineEdit* edit : page.findChildren<QLineEdit*>()) {
            if (tried.contains(edit) || edit->window() != page.window() || !swept(*edit))
                continue;
            tried.insert(edit);
            const QString problem = fault(*edit);
            if (!problem.isEmpty())
                faults << QStringLiteral("form %1, %2 (limit %3): %4")
                              .arg(form)
                              .arg(nameOf(*edit))
                              .arg(edit->maxLength())
                              .arg(problem);
            if (page.isVisible() && page.HasUnappliedEdits())
                page.DiscardEdits();
        }
    }

    int visit(CPropertyUIDialog& page)
    {
        QSet<const QLineEdit*> tried;
        forEachTab(page, [&] { tryFields(page, tried); });
        return static_cast<int>(tried.size());
    }

    static QString nameOf(const QWidget& widget)
    {
        for (const QWidget* w = &widget; w; w = w->parentWidget()) {
            bool numbered = false;
            w->objectName().toInt(&numbered);
            if (numbered)
                return QStringLiteral("control ") + w->objectName();
        }
        return QString::fromLatin1(widget.metaObject()->className());
    }

    int form = 0; // the page swept
    QStringList faults;
};

TEST_F(LengthLimitPageSweepTest, EveryLimitedFieldOfEveryPageSpeaksAtItsLimit)
{
    std::map<int, int> fieldsOf; // form id: limited fields swept
    forEachPage([&](int formId, CPropertyUIDialog& page) {
        form = formId;
        fieldsOf[form] = visit(page);
    });

    EXPECT_EQ(faults, QStringList{});
    int total = 0;
    for (const auto& [form, count] : fieldsOf)
        total += count;
    EXPECT_GT(total, 0) << "no page showed a limited field";
}

} // namespace
