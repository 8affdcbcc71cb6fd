#pragma once
// The module lists of the firmware and calibration panels, read from the device information file.

#include <QStringList>

#include <array>

// Calibration indexes its channel table by slot number, so only slots 0 to 8 take part.
inline constexpr int kCalibrationSlotCount = 9;

// What a slot holds as the controller names it: a module swapped for another is told apart even
// when both take calibration on the same channel.
struct CalibrationModule {
    QString name;
    QString apid;
    friend bool operator==(const CalibrationModule&, const CalibrationModule&) = default;
};

struct CalibrationModules {
    QStringList lines;
    QList<int> offeredSlots; // slots holding a module that can be calibrated, in file order
    std::array<int, kCalibrationSlotCount> channelCounts{};
    std::array<CalibrationModule, kCalibrationSlotCount> slotModules{};
};

// "<name> (<apid>)", or the name alone when the controller gave no module id.
QString CalibrationModuleText(const CalibrationModule& module);

// kS_OK, or kE_FAIL with nothing filled when the file does not parse or gives a slot that is no
// slot number; refusal then says why, in the words of every other reader of the file.
int ReadModuleFirmwareList(const QString& path, QStringList& lines, QString& refusal);
int ReadCalibrationModules(const QString& path, CalibrationModules& modules, QString& refusal);

// The channels of a calibratable module model; 0 for any other.
int CalibrationChannelCount(const QString& model);
