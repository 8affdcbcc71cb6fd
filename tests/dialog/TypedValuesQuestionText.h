#pragma once
// The question a device dialog asks before typed values go, and typing into a field as a user
// does: a click into it, then the keys.

#include "FocusedKeys.h"

#include "../platform/UiDriving.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

inline QString TypedValuesQuestionText(const char* title)
{
    return QStringLiteral("The dialog \"%1\" holds values put into its fields that are not taken yet. Take them?\n"
                          "Yes takes them as its OK button does and closes the dialog; No discards them and closes "
                          "the dialog, as its Cancel button does; Cancel stays in the dialog.")
        .arg(QLatin1String(title));
}

// Clicks the field and types the keys into it.
inline void TypeIntoField(QWidget* field, const QString& keys)
{
    ASSERT_NE(field, nullptr);
    UiDriving::MouseClick(field);
    field->setFocus(Qt::MouseFocusReason);
    TypeFocusedKeys(keys);
}
