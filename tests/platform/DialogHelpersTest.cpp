/*
 * Tests the dialog helpers: filling a combo and selecting or reading it by item data, the range
 * check of an edit, message lines that name a field by its label, and ValidationLines gathering
 * lines into a single box. The box tests install a RecordingMessageBoxService through
 * ScopedMessageBoxService, so each box is recorded with its text and flags and can be checked.
 */
#include "DialogHelpers.h"

#include "RecordingMessageBoxService.h"
#include "ResultCodes.h"
#include "ScopedMessageBoxService.h"
#include "Validation.h"
#include "ValidationLines.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(ComboHelpersTest, FillSelectByDataAndReadBack)
{
    QComboBox combo;
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
    // Filling with text and data pairs selects the first item without a currentIndexChanged
    // signal, so changes stays 0 and the data read back is 9600.
    FillCombo(&combo,
              {{QStringLiteral("9600"), 9600}, {QStringLiteral("19200"), 19200}, {QStringLiteral("115200"), 115200}});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ComboSelectedData(&combo), 9600);
    EXPECT_TRUE(SelectComboByData(&combo, 115200));
    EXPECT_EQ(combo.currentText(), QStringLiteral("115200"));
    // No item carries 300, so the call fails and the selection stays on 115200.
    EXPECT_FALSE(SelectComboByData(&combo, 300));
    EXPECT_EQ(ComboSelectedData(&combo), 115200);

    // With plain strings each item gets its index as data: "None" reads back 0, and data 1 selects
    // "Odd".
    FillCombo(&combo, QStringList{QStringLiteral("None"), QStringLiteral("Odd")});
    EXPECT_EQ(ComboSelectedData(&combo), 0);
    EXPECT_TRUE(SelectComboByData(&combo, 1));
    FillCombo(&combo, QStringList{});
    // An empty combo or a null one gives the default passed in.
    EXPECT_EQ(ComboSelectedData(&combo, -7), -7);
    EXPECT_EQ(ComboSelectedData(nullptr, -7), -7);
    EXPECT_FALSE(SelectComboByData(nullptr, 1));
}

TEST(DialogValidationTest, RangeCheckOfAnEditControl)
{
    QLineEdit edit;
    QString message = QStringLiteral("untouched");
    edit.setText(QStringLiteral("65535"));
    // 65535 is in range, bound included, so the result is kS_OK and message is untouched; 0 fails
    // and message is set, while a null widget fails without touching it.
    EXPECT_EQ(CheckEditRange(&edit, 1, 65535, message, QStringLiteral("Port")), kS_OK);
    EXPECT_EQ(message, QStringLiteral("untouched"));
    edit.setText(QStringLiteral("0"));
    EXPECT_EQ(CheckEditRange(&edit, 1, 65535, message, QStringLiteral("Port")), kE_FAIL);
    EXPECT_EQ(message, QStringLiteral("Port must be a number from 1 to 65535."));
    message = QStringLiteral("untouched");
    EXPECT_EQ(CheckEditRange(static_cast<QWidget*>(nullptr), 1, 2, message, QStringLiteral("Port")), kE_FAIL);
    EXPECT_EQ(message, QStringLiteral("untouched"));
}

DialogTemplate labelsTemplate()
{
    DialogTemplate parsed;
    QString error;
    // A 100-character label, to check that labels are read only up to 80 characters.
    const QString longLabel(100, u'L');
    EXPECT_TRUE(ParseDialogTemplate(QStringLiteral("dialog 950\n"
                                                   "control 1 static row=0 col=0 text=\"Poll time\"\n"
                                                   "control 2 static row=1 col=0\n"
                                                   "control 3 static row=2 col=0 text=\"%1\"\n")
                                        .arg(longLabel),
                                    QStringLiteral("labels.dlg"), parsed, error))
        << error.toStdString();
    return parsed;
}

TEST(DialogValidationTest, MessageLinesNameTheFieldByItsLabel)
{
    QWidget host;
    DialogControls dialog(labelsTemplate());
    ASSERT_TRUE(dialog.BuildControls(host));

    // Each Format line looks up static control 1, puts its text into the message and ends with
    // "\r\n".
    EXPECT_EQ(FormatRangeErrorLine(dialog, 1, 10, 600),
              QStringLiteral("Poll time: the value must be between 10 and 600.\r\n"));
    EXPECT_EQ(FormatLimitErrorLine(dialog, 1, 64),
              QStringLiteral("Poll time: the text must not be longer than 64 bytes.\r\n"));
    EXPECT_EQ(FormatInvalidItemLine(dialog, 1), QStringLiteral("\"Poll time\" is not valid.\r\n"));
    EXPECT_EQ(FormatItemErrorLine(dialog, 1),
              QStringLiteral("Poll time: already in use or reserved; choose another.\r\n"));
    EXPECT_EQ(FormatPatternErrorLine(dialog, 1, QStringLiteral("1x")),
              QStringLiteral("1x: the text entered for Poll time must start with a letter, hold only letters, "
                             "digits and underscores, and not be too long.\r\n"));
    EXPECT_EQ(FormatMessageLine(dialog, kStringItemError, 1, QStringLiteral("v")),
              QStringLiteral("v: already in use or reserved; choose another.\r\n"));
    // An empty or missing label gives no line.
    EXPECT_TRUE(FormatRangeErrorLine(dialog, 2, 1, 2).isEmpty());
    EXPECT_TRUE(FormatItemErrorLine(dialog, 77).isEmpty());
    // Labels are read up to 80 characters.
    EXPECT_EQ(LabelText(dialog, 3), QString(80, u'L'));
}

TEST(ValidationLinesTest, CollectsLinesIntoOneBox)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    ValidationLines lines;
    // With no lines collected, ShowIfAny shows nothing and answers false.
    EXPECT_FALSE(lines.ShowIfAny());
    lines.Add(FormatItemErrorLine(QStringLiteral("Port")));
    // The empty line is dropped: the box below holds only two lines.
    lines.Add(QString());
    lines.Add(QStringLiteral("Baud rate is wrong"));
    // All collected lines go into one box, with MB_OK and MB_ICONWARNING.
    EXPECT_TRUE(lines.ShowIfAny());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("Port: already in use or reserved; choose another.\r\nBaud rate is wrong\r\n"));
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONWARNING);
}

} // namespace
