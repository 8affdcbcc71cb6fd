// Over every template of the language pack, built as its page or dialog builds it: each control the
// keys reach has a name of its own in its template, as a screen reader hears it, so a check box,
// the value beside it and the value's unit are told apart.
#include "DialogControls.h"
#include "DialogTemplate.h"
#include "LanguagePack.h"
#include "SpokenNames.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A check box, its value and the value's unit in one row: the check box says its text, the two
// fields the names their template gives them; a field without one keeps the words before it.
TEST(OneNamePerControlSweepTest, ATemplatesNameNamesItsFieldInsteadOfTheLabel)
{
    DialogTemplate parsed;
    QString error;
    ASSERT_TRUE(ParseDialogTemplate(QStringLiteral("dialog 900 text=\"Server\"\n"
                                                   "control 1 check row=0 col=0 text=\"Heartbeat interval\"\n"
                                                   "control 2 edit row=0 col=1 name=\"Heartbeat interval value\"\n"
                                                   "control 3 droplist row=0 col=2 name=\"Heartbeat interval unit\"\n"
                                                   "control -1 static row=1 col=0 text=\"Port:\"\n"
                                                   "control 4 edit row=1 col=1\n"),
                                    QStringLiteral("server"), parsed, error))
        << error.toStdString();
    QWidget host;
    DialogControls built(parsed);
    ASSERT_TRUE(built.BuildControls(host));
    EXPECT_EQ(SpokenName(built.control(1)), QStringLiteral("Heartbeat interval"));
    EXPECT_EQ(SpokenName(built.control(2)), QStringLiteral("Heartbeat interval value"));
    EXPECT_EQ(SpokenName(built.control(3)), QStringLiteral("Heartbeat interval unit"));
    EXPECT_EQ(SpokenName(built.control(4)), QStringLiteral("Port"));
}

TEST(OneNamePerControlSweepTest, NoTwoControlsOfATemplateShareAName)
{
    const QDir folder(LanguagePack::ResourcePath(QStringLiteral("lang/dialogs")));
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_GT(files.size(), 80);
    int controls = 0;
    for (const QString& file : files) {
        const unsigned templateId = QFileInfo(file).completeBaseName().toUInt();
        QWidget host;
        DialogControls built(templateId);
        ASSERT_TRUE(built.BuildControls(host)) << file.toStdString();
        QMap<QString, QString> firstWithName; // the name's first holder, by object name
        for (QWidget* widget : host.findChildren<QWidget*>()) {
            if (!IsOwnTabStop(widget))
                continue;
            ++controls;
            const QString name = SpokenName(widget);
            const QString holder = widget->objectName() + u' ' + QString::fromLatin1(widget->metaObject()->className());
            if (name.isEmpty())
                continue; // a nameless control is the other sweep's to find
            EXPECT_FALSE(firstWithName.contains(name))
                << file.toStdString() << ": \"" << name.toStdString() << "\" names "
                << firstWithName.value(name).toStdString() << " and " << holder.toStdString();
            firstWithName.insert(name, holder);
        }
    }
    EXPECT_GT(controls, 500);
}

// A list or tree is named by what it holds, never by the page or dialog it stands on, whose name a
// screen reader has already said; a pane that is nothing but its list is the exception.
TEST(OneNamePerControlSweepTest, NoListIsNamedByItsDialogsCaption)
{
    const QDir folder(LanguagePack::ResourcePath(QStringLiteral("lang/dialogs")));
    for (const QString& file : folder.entryList(QDir::Files)) {
        const unsigned templateId = QFileInfo(file).completeBaseName().toUInt();
        QWidget host;
        DialogControls built(templateId);
        ASSERT_TRUE(built.BuildControls(host)) << file.toStdString();
        if (built.dialogTemplate()->controls.size() == 1)
            continue;
        const QString caption = built.dialogTemplate()->caption.Resolve();
        for (QAbstractItemView* list : host.findChildren<QAbstractItemView*>()) {
            if (!IsOwnTabStop(list))
                continue;
            EXPECT_NE(SpokenName(list), caption) << file.toStdString() << " control " << list->objectName().toStdString();
        }
    }
}

} // namespace
