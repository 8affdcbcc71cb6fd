#pragma once
// Project files no writer of ours produces, made at run time in a test's folder from a project the
// program's own writer saved: each stands for a file that crashed, froze or lost data.

#include "CDataCenter.h"
#include "CTemplatePlacer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

namespace HostileProjectFiles {

// Levels of elements inside a tag element: freeing them once recursed once per level.
inline constexpr int kDeepNesting = 200000;
// A file far larger than any project: reading it whole took 2 GB and many seconds.
inline constexpr qint64 kHugeFileBytes = qint64(2) << 30;
// Points of one DNP3 group, and the point before which a foreign element stands.
inline constexpr int kDnp3Points = 64;
inline constexpr int kForeignBeforePoint = 19;
inline const QString kDnp3Model = QStringLiteral("ulTEK 2301-C-T");
inline constexpr size_t kDnp3GroupIndex = 2; // analog inputs
inline const QByteArray kDnp3Group = "AnalogInput";

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A new project of the model, as the new-project command builds it.
inline bool BuildNewProject(CDataCenter& model, const QString& modelName)
{
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Hostile");
    choice.ModelName = modelName;
    return CTemplatePlacer(model).BuildNewProject(choice);
}

// A new project of the model, changed and saved by the program's writer; empty when it could not
// be made.
inline QByteArray SavedNewProject(const QString& path, const QString& modelName, void (*change)(CDataCenter&) = nullptr)
{
    CDataCenter model;
    if (!BuildNewProject(model, modelName))
        return QByteArray();
    if (change)
        change(model);
    return model.SaveProject(path) ? ReadAll(path) : QByteArray();
}

// The analog input group full of points naming the project's tags.
inline void AddDnp3Points(CDataCenter& model)
{
    Dnp3PointGroup& group = model.Dnp3Groups[kDnp3GroupIndex];
    for (int i = 0; i < kDnp3Points && !model.Tags.empty(); ++i) {
        const TagRecord& tag = model.Tags[static_cast<size_t>(i) % model.Tags.size()];
        DNP3_POINT_SETTINGS point;
        point.Name = tag.TagName;
        point.ResourceID = tag.ResID;
        point.Class = 1 + i % 3;
        group.Points.append(point);
    }
}

// How many points of the analog input group the text holds.
inline int Dnp3PointCount(const QByteArray& text)
{
    const qsizetype start = text.indexOf("<" + kDnp3Group + ">");
    const qsizetype end = text.indexOf("</" + kDnp3Group + ">", start);
    return start < 0 || end < 0 ? -1 : static_cast<int>(text.mid(start, end - start).count("<Tag_"));
}

// A foreign element amid the analog input points.
inline QByteArray WithForeignPoint(QByteArray text)
{
    const qsizetype group = text.indexOf("<" + kDnp3Group + ">");
    const qsizetype at = text.indexOf("<Tag_" + QByteArray::number(kForeignBeforePoint) + ">", group);
    return group < 0 || at < 0 ? QByteArray() : text.insert(at, "<Comment Result=\"by hand\" />");
}

// The text with `inserted` put before the first `before` after the first `after`; empty when
// either is missing.
inline QByteArray WithInsertedAfter(QByteArray text, const QByteArray& after, const QByteArray& before,
                                    const QByteArray& inserted)
{
    const qsizetype start = text.indexOf(after);
    const qsizetype at = start < 0 ? -1 : text.indexOf(before, start + after.size());
    return at < 0 ? QByteArray() : text.insert(at, inserted);
}

// The first tag of the table renamed as no writer numbers it.
inline QByteArray WithFirstTagRenamed(QByteArray text)
{
    return text.contains("<Tag_0>") ? text.replace("<Tag_0>", "<Tag_100>").replace("</Tag_0>", "</Tag_100>")
                                    : QByteArray();
}

// The first tag of the table cut out whole.
inline QByteArray WithoutFirstTag(QByteArray text)
{
    const QByteArray close = "</Tag_0>";
    const qsizetype start = text.indexOf("<Tag_0>");
    const qsizetype end = text.indexOf(close, start);
    return start < 0 || end < 0 ? QByteArray() : text.remove(start, end + close.size() - start);
}

// An element whose name holds "Set_" before the second serial port, with a baud rate of its own.
inline QByteArray WithLookAlikeSerialPort(const QByteArray& text)
{
    return WithInsertedAfter(text, "<SerialSetting>", "<Set_1>", "<OldSet_9><Baudrate Result=\"2\" /></OldSet_9>");
}

// A comment element first in the device configuration, before the slots.
inline QByteArray WithCommentBeforeSlots(const QByteArray& text)
{
    return WithInsertedAfter(text, "<DeviceConfiguration>", "<Slot_", "<Comment Result=\"by hand\" />");
}

// How many tags the tag table of the text holds.
inline int TagCount(const QByteArray& text)
{
    const qsizetype start = text.indexOf("<TagConfiguration>");
    const qsizetype end = text.indexOf("</TagConfiguration>", start);
    return start < 0 || end < 0 ? -1 : static_cast<int>(text.mid(start, end - start).count("<Tag_"));
}

// Elements nested kDeepNesting deep inside the first tag element.
inline QByteArray WithDeepNesting(QByteArray text)
{
    const qsizetype at = text.indexOf("<Tag_0>");
    if (at < 0)
        return QByteArray();
    const qsizetype inside = at + qsizetype(sizeof("<Tag_0>")) - 1;
    return text.insert(inside, QByteArray("<E>").repeated(kDeepNesting) + QByteArray("</E>").repeated(kDeepNesting));
}

// The name of a new project in its file, and a name no ASCII file holds.
inline const QByteArray kSavedName = "<Project Result=\"Hostile\"";
inline const QString kForeignName = QStringLiteral("Süd – Größe");

// The project with that name, as the program writes it (UTF-8); empty when the name is missing.
inline QByteArray WithForeignName(QByteArray saved, const QString& name = kForeignName)
{
    if (!saved.contains(kSavedName))
        return QByteArray();
    return saved.replace(kSavedName, "<Project Result=\"" + name.toUtf8() + '"');
}

// The UTF-8 file in another encoding, which its declaration names as another tool would.
inline QByteArray InEncoding(const QByteArray& utf8, const char* encoding)
{
    QString text = QString::fromUtf8(utf8);
    text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"%1\"").arg(QLatin1String(encoding)));
    QStringEncoder encoder(encoding);
    if (!encoder.isValid())
        return QByteArray();
    const QByteArray encoded = encoder.encode(text);
    return encoder.hasError() ? QByteArray() : encoded;
}

// The new project's name with one Latin-1 byte in its UTF-8, at *offset of the file.
inline QByteArray WithStrayLatin1Byte(QByteArray saved, qsizetype* offset)
{
    const qsizetype at = saved.indexOf(kSavedName);
    if (at < 0)
        return QByteArray();
    *offset = at + kSavedName.size() - 1; // the name's closing quote moves on by one
    return saved.insert(*offset, '\xFC');
}

// Many copies of an element that no reader knows, before the first tag element.
inline QByteArray WithElementsBeforeFirstTag(QByteArray saved, const QByteArray& element, int count)
{
    const qsizetype at = saved.indexOf("<Tag_0>");
    return at < 0 ? QByteArray() : saved.insert(at, element.repeated(count));
}

// A file of that size that costs no disk: a hole after a start that reads as XML.
inline bool MakeSparseFile(const QString& path, qint64 size)
{
    return WriteAll(path, "<Project>") && QFile::resize(path, size);
}

// The sample's controller slot numbered as no controller slot is: the file is refused, and the
// reason follows "cannot be loaded" in the box and on the batch save's stderr.
struct UnplaceableSlot {
    const char* result; // the "Result" of the sample's Slot_0
    const char* reason;
};
inline const UnplaceableSlot kUnplaceableCpuSlots[] = {
    {"1", "Its slot 1 (ulTEK 2300-C-T) cannot be placed here: the file must start with the controller in slot 0."},
    {"65535",
     "Its slot 65535 (ulTEK 2300-C-T) cannot be placed here: the file must start with the controller in slot 0."},
    {"65536",
     "Its slot 65536 (ulTEK 2300-C-T) cannot be placed here: the file must start with the controller in slot 0."},
    {"-1", "Its slot -1 (ulTEK 2300-C-T) cannot be placed here: the file must start with the controller in slot 0."},
    {"4294967296", "Its slot 4294967296 (ulTEK 2300-C-T) cannot be placed here: the file must start with the "
                   "controller in slot 0."},
};

// The sample with its controller slot's number replaced; empty when the sample has no such slot.
inline QByteArray WithCpuSlot(QByteArray sample, const char* result)
{
    const QByteArray slot = "<Slot_0 Result=\"0\" Name=\"ulTEK 2300-C-T\"";
    if (sample.count(slot) != 1)
        return QByteArray();
    return sample.replace(slot, "<Slot_0 Result=\"" + QByteArray(result) + "\" Name=\"ulTEK 2300-C-T\"");
}

} // namespace HostileProjectFiles
