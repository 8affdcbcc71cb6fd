// Numbers typed into the internal variables page and its batch dialog as the user types them:
// select all, then the digits. What the page's fields hold is the batch its Add... opens with, and
// the dialog's own checks then apply. A quantity past the range reaches the range check in the
// dialog (the field takes one digit more than the range needs) and a key past a field's length is
// refused with a notice, never cut off without a word.
#include "CListCtrlEx.h"
#include "CResourceCreateMultiTagDlg.h"
#include "CResourceInternalVariable.h"
#include "InputNotice.h"
#include "PageHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace InternalVariableIds;

const QString kQuantityRangeLine = QStringLiteral("Quantity must be a number from 1 to 100.\r\n");

// The field focused as after a click, its text selected with Ctrl+A, then the text typed key by key.
void selectAllAndType(QLineEdit& field, const QString& text)
{
    field.activateWindow();
    field.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    TypeText(field, text);
}

QString shownNotice(const QLineEdit& field)
{
    const InputNotice* notice = InputNotice::Of(field);
    return notice && notice->isVisible() ? notice->text() : QString();
}

class InternalVariableTypedNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Show(NodeFor(1500, "Internal Variable")); }

    // Presses Add; the batch dialog opens in its own modal loop, where whileOpen runs, then
    // Cancel closes it (when whileOpen did not close it already).
    void inBatchDialog(const std::function<void(CResourceCreateMultiTagDlg&)>& whileOpen)
    {
        bool opened = false;
        QTimer driver; // dies with this call, so it cannot fire into a later test
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CResourceCreateMultiTagDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            driver.stop();
            opened = true;
            whileOpen(*dialog);
            if (dialog->isVisible())
                dialog->done(IDCANCEL);
        });
        driver.start(0);
        harness.Press(kButtonAdd);
        EXPECT_TRUE(opened) << "the batch dialog did not open";
    }
    int rows() { return harness.page().item<CListCtrlEx>(kListVariables)->GetItemCount(); }
    QStringList names(int typeIndex)
    {
        std::vector<InternalVariableRecord> variables;
        harness.model().GetResourceTypeList(int(harness.page().DataTypeNames().size()) + typeIndex + 1, variables);
        QStringList texts;
        for (const InternalVariableRecord& variable : variables)
            texts << variable.Definition.Name;
        return texts;
    }

    PageHarness<CResourceInternalVariable> harness;
};

// The page's data type chosen with the keys, then its name, quantity and start number typed, and
// Add... pressed: the dialog opens with them, and its OK creates the variables typed, or names
// what is wrong with them and creates nothing.
TEST_F(InternalVariableTypedNumbersTest, WhatIsTypedOnThePageIsTheBatchAddCreates)
{
    constexpr int kTypeIndex = 2;
    const struct {
        const char* label;
        const char* name;
        const char* quantity;
        const char* start;
        QStringList messages;
        QStringList created;
    } cases[] = {
        {"five from 3",
         "S0_BoolOut_WritQQ",
         "5",
         "3",
         {},
         {"S0_BoolOut_WritQQ3", "S0_BoolOut_WritQQ4", "S0_BoolOut_WritQQ5", "S0_BoolOut_WritQQ6",
          "S0_BoolOut_WritQQ7"}},
        {"the highest start", "Pegel", "2", "9998", {}, {"Pegel9998", "Pegel9999"}},
        {"no quantity", "Tank", "0", "1", {kQuantityRangeLine}, {}},
        {"no start number", "Tank", "2", "", {QStringLiteral("Start Number is empty!\r\n")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        harness.Show(NodeFor(1500, "Internal Variable"));
        const QStringList before = names(kTypeIndex);
        auto* types = harness.page().item<QComboBox>(kComboDataType);
        types->setFocus(Qt::TabFocusReason);
        while (types->currentIndex() != kTypeIndex)
            QTest::keyClick(types, types->currentIndex() > kTypeIndex ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), kTypeIndex);
        for (const auto& [field, text] :
             {std::pair{kEditName, c.name}, std::pair{kEditQuantity, c.quantity}, std::pair{kEditStart, c.start}}) {
            auto* edit = harness.page().item<QLineEdit>(field);
            selectAllAndType(*edit, QString::fromLatin1(text));
            if (!*text)
                QTest::keyClick(edit, Qt::Key_Backspace);
            ASSERT_EQ(edit->text(), QString::fromLatin1(text));
        }
        QStringList opened;
        QStringList messages;
        inBatchDialog([&](CResourceCreateMultiTagDlg& dialog) {
            opened = {dialog.itemText(MultiTagIds::kEditPrefix), dialog.itemText(MultiTagIds::kEditQuantity),
                      dialog.itemText(MultiTagIds::kEditStart), dialog.itemText(MultiTagIds::kEditSuffix),
                      QString::number(dialog.item<QComboBox>(MultiTagIds::kComboDataType)->currentIndex())};
            QTest::mouseClick(dialog.item<QAbstractButton>(MultiTagIds::kButtonOk), Qt::LeftButton);
            messages = harness.messages();
        });
        EXPECT_EQ(opened, (QStringList{QString::fromLatin1(c.name), QString::fromLatin1(c.quantity),
                                       QString::fromLatin1(c.start), QString(), QString::number(kTypeIndex)}));
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(names(kTypeIndex), before + c.created);
    }
}

// Quantity 1000 typed over the proposed 1: the dialog shows 1000, OK names the range and
// creates nothing; a fifth digit is refused with the notice and 1000 stays.
TEST_F(InternalVariableTypedNumbersTest, AQuantityPastTheRangeTypedInTheDialogGetsTheRangeMessage)
{
    const TagTable tagsBefore = harness.model().Tags;
    const int rowsBefore = rows();
    QString typed;
    QString afterFifthDigit;
    QString notice;
    QStringList messages;
    bool openAfterOk = false;
    inBatchDialog([&](CResourceCreateMultiTagDlg& dialog) {
        auto* quantity = dialog.item<QLineEdit>(MultiTagIds::kEditQuantity);
        selectAllAndType(*quantity, QStringLiteral("1000"));
        typed = quantity->text();
        TypeText(*quantity, QStringLiteral("0"));
        afterFifthDigit = quantity->text();
        notice = shownNotice(*quantity);
        QTest::mouseClick(dialog.item<QAbstractButton>(MultiTagIds::kButtonOk), Qt::LeftButton);
        messages = harness.messages();
        openAfterOk = dialog.isVisible();
    });
    EXPECT_EQ(typed, QStringLiteral("1000"));
    EXPECT_EQ(afterFifthDigit, QStringLiteral("1000"));
    EXPECT_EQ(notice, QStringLiteral("You can type at most 4 digits here."));
    EXPECT_EQ(messages, QStringList{kQuantityRangeLine});
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(harness.model().Tags, tagsBefore);
}

// The edge the range check has to tell apart: 100 typed is one batch of 100 variables.
TEST_F(InternalVariableTypedNumbersTest, AQuantityOfAHundredTypedInTheDialogCreatesAHundred)
{
    const int rowsBefore = rows();
    QStringList messages;
    inBatchDialog([&](CResourceCreateMultiTagDlg& dialog) {
        selectAllAndType(*dialog.item<QLineEdit>(MultiTagIds::kEditPrefix), QStringLiteral("Batch"));
        selectAllAndType(*dialog.item<QLineEdit>(MultiTagIds::kEditQuantity), QStringLiteral("100"));
        QTest::mouseClick(dialog.item<QAbstractButton>(MultiTagIds::kButtonOk), Qt::LeftButton);
        messages = harness.messages();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(rows(), rowsBefore + 100);
}

// The page's own number fields: a key past their length is refused with a notice.
TEST_F(InternalVariableTypedNumbersTest, AKeyPastTheLengthOfThePagesNumberFieldsIsRefusedWithANotice)
{
    struct Case {
        const char* name;
        int field;
        const char* typed;
        const char* shown;
        const char* notice;
    };
    const Case cases[] = {
        {"quantity", kEditQuantity, "1000", "100", "You can type at most 3 digits here."},
        {"start", kEditStart, "123456", "12345", "You can type at most 5 digits here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = harness.page().item<QLineEdit>(c.field);
        selectAllAndType(*field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(shownNotice(*field), QString::fromUtf8(c.notice));
    }
}

} // namespace
