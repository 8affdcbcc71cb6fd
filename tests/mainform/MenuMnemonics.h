/*
 * Each failure is a non-fatal expectation, so one call reports every item without a mnemonic and
 * every clash, each message naming the menu and the texts involved.
 */
#pragma once
// One menu's item texts: each item has a mnemonic, and no two items share one.

#include <QHash>
#include <QKeySequence>
#include <QStringList>
#include <gtest/gtest.h>

inline void ExpectOwnMnemonics(const QStringList& itemTexts, const QString& menu)
{
    QHash<QKeySequence, QString> taken;
    for (const QString& text : itemTexts) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        EXPECT_FALSE(mnemonic.isEmpty()) << menu.toStdString() << ": \"" << text.toStdString() << "\" has no mnemonic";
        // Items without a mnemonic are skipped here so that they do not also clash with one
        // another under the empty key sequence.
        if (mnemonic.isEmpty())
            continue;
        EXPECT_FALSE(taken.contains(mnemonic))
            << menu.toStdString() << ": \"" << text.toStdString() << "\" and \"" << taken.value(mnemonic).toStdString()
            << "\" share " << mnemonic.toString().toStdString();
        // On a clash the later text replaces the earlier one, so a third item with the same key is
        // reported against the second.
        taken.insert(mnemonic, text);
    }
}
