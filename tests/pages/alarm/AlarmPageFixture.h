#pragma once
// What the alarm page tests share: the page shown over the harness project, the recipient editor
// and the tag chooser answered by the test, and tags to refer to.

#include "CListCtrlEx.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "PageDriving.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "QtTextPrinters.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <ostream>
#include <vector>

inline TagRecord MakeTestTag(const QString& name, const QString& address)
{
    TagRecord tag;
    tag.Construct(name, name, QStringLiteral("Test"), 1003, address, 1, 1, 1);
    return tag;
}

// Tags named <name>0.. at the addresses <address prefix>0.., appended to the model in that order.
inline std::vector<TagRecord> AppendNumberedTags(CDataCenter& model, const QString& name, const QString& addressPrefix,
                                                 int count)
{
    std::vector<TagRecord> tags;
    for (int i = 0; i < count; ++i) {
        tags.push_back(MakeTestTag(name + QString::number(i), addressPrefix + QString::number(i)));
        model.AppendTag(tags.back());
    }
    return tags;
}

inline QStringList TagLines(unsigned stringId, const QStringList& names)
{
    QStringList lines;
    for (const QString& name : names)
        lines << FormatLangString(stringId, name);
    return lines;
}

inline bool CarriesUse(const CDataCenter& model, const QString& address, int serviceId, int item)
{
    TagRecord tag;
    if (!model.FindTagByAddress(address, tag))
        return false;
    return std::count(tag.RelatedServices.begin(), tag.RelatedServices.end(), MakeIntPair(serviceId, item)) == 1;
}

inline void SelectListRows(CListCtrlEx& list, std::initializer_list<int> rows)
{
    list.clearSelection();
    for (int row : rows)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Types the text key by key into the control as a user replaces what it held: the control takes
// the focus and its text is selected, then each key goes in (the control's own length limit holds).
inline void TypeInto(const DialogControls& page, int id, const QString& text)
{
    QWidget* widget = page.hasControl(id) ? page.control(id) : nullptr;
    ASSERT_NE(widget, nullptr) << "control " << id;
    widget->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
        widget = combo->lineEdit();
    }
    TypeText(*widget, text);
}
