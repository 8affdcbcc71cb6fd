/*
 * Keeps the port combo's shown texts and their keys as two parallel lists. Rebuild puts the fixed
 * first entry at position 0 and one entry per port offered to the service after it, so a combo
 * index is also an index into the keys.
 */
#include "SerialPortComboList.h"

#include "LanguagePack.h"

#include <QComboBox>
#include <QSignalBlocker>

SerialPortComboList::SerialPortComboList(QString firstText, QString firstKey)
    : firstText_(std::move(firstText)), firstKey_(std::move(firstKey))
{}

void SerialPortComboList::Rebuild(const CDataCenter& model, int serviceType, QComboBox& combo)
{
    texts_ = {firstText_};
    keys_ = {firstKey_};
    for (const SerialPortChoice& port : OfferedSerialPorts(model, serviceType)) {
        texts_ << PortText(port);
        keys_ << port.Key;
    }
    // Silences the combo while it is cleared and refilled, so no change handler sees the interim
    // entries.
    const QSignalBlocker quiet(&combo);
    combo.clear();
    combo.addItems(texts_);
    combo.setCurrentIndex(0);
}

QString SerialPortComboList::PortText(const SerialPortChoice& port)
{
    return QStringLiteral("%1%2_%3%4")
        .arg(LoadLangString(kStringPortSlotWord))
        .arg(port.Slot)
        .arg(LoadLangString(kStringPortWord))
        .arg(port.Port + 1);
}
