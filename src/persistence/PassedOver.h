#pragma once
// What an open of a project file passes over: elements of a list that are no item of it, items
// with no place of their list, past its count or past what the program takes of it, places a
// list leaves empty, values read only in part, and tag names the program cannot tell apart. Each
// is traced where it happens and noted in the open's scope, so that the user is told once after
// the open (the window's box, the batch save's stderr) while the project still opens.

#include "IXMLParser.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace PassedOver {

// Language-pack strings of the notice: its heading (the file) and one line per kind of note (the
// element's name, the list's path), each saying what became of that part.
inline constexpr unsigned kStringHeading = 59160;
inline constexpr unsigned kStringElement = 9891;
inline constexpr unsigned kStringRepeatedPlace = 9892;
inline constexpr unsigned kStringNoSuchPlace = 9893;
inline constexpr unsigned kStringEmptyPlaces = 9894;
inline constexpr unsigned kStringPartlyRead = 9896;
inline constexpr unsigned kStringBeyondRange = 9897;
inline constexpr unsigned kStringNoAddress = 9898;
inline constexpr unsigned kStringPastCount = 9899;
inline constexpr unsigned kStringEqualNames = 9900;
inline constexpr unsigned kStringPastLimit = 9901;
inline constexpr unsigned kStringReplaced = 59161;
inline constexpr unsigned kStringNoAddressOrHostName = 59162;
inline constexpr unsigned kStringOutsideRangeItem = 59163;
inline constexpr unsigned kStringUseOutsideList = 59167;
inline constexpr unsigned kStringEthernetOnly = 59190;

// One open of a project file on this thread. Outside one, notes are only traced.
class FileScope {
public:
    FileScope();
    ~FileScope();
    FileScope(const FileScope&) = delete;
    FileScope& operator=(const FileScope&) = delete;

    // Each note once, in the order the open met them.
    const std::vector<QString>& Notes() const { return notes_; }
    void Note(const QString& note);
    static FileScope* Current();

private:
    std::vector<QString> notes_;
    QSet<QString> noted_;
    FileScope* outer_;
};

// A child of the list that is no item of it (traced as "passed over <name> in the list <list>").
void Element(IXMLElement* list, const QString& name);
// An item of a list of places whose place an item before it filled.
void RepeatedPlace(IXMLElement* list, const QString& name);
// An item of a list of places numbered past its places.
void NoSuchPlace(IXMLElement* list, const QString& name);
// The items a list of places lacks: their places keep what the project holds for them.
void EmptyPlaces(IXMLElement* list, const QStringList& names);

// A value's text (the attribute of the element) that holds more than the number read from it,
// one whose number lies past what its field holds, and an address that is no dotted IPv4 one;
// taken is the value the field took, as text.
void PartlyRead(IXMLElement* element, const QString& attribute, const QString& text, const QString& taken);
void BeyondRange(IXMLElement* element, const QString& attribute, const QString& text, const QString& taken);
void NoAddress(IXMLElement* element, const QString& attribute, const QString& text);
// The same where a host name may stand too.
void NoAddressOrHostName(IXMLElement* element, const QString& attribute, const QString& text);
// A value whose number lies outside the range its field takes: the field took its default.
void Replaced(IXMLElement* element, const QString& attribute, const QString& text, qint64 minimum, qint64 maximum,
              const QString& taken);
// The same with the range as the file writes its ends.
void Replaced(IXMLElement* element, const QString& attribute, const QString& text, const QString& minimum,
              const QString& maximum, const QString& taken);
// A value that only a device on the Ethernet port keeps, found on another device: the file holds
// "NA" there.
void EthernetOnly(IXMLElement* element, const QString& attribute, const QString& text);
// A value outside the range its item takes, which passed the whole item over.
void OutsideRangeItem(IXMLElement* element, const QString& attribute, const QString& text, qint64 minimum,
                      qint64 maximum);
// An item of the list (an element "<Set_3>", or an attribute) that its count leaves out.
void PastCount(IXMLElement* list, const QString& item, qint64 count);
// An item of the list past the first `limit`, all the program takes of it (a HART channel's
// sensors past the five it polls).
void PastLimit(IXMLElement* list, const QString& item, qint64 limit);
// Names of the list that the program takes for one name: each with the item that holds it.
void EqualNames(IXMLElement* list, const QStringList& namesWithItems);

// A tag's use of a service entry (service id, item number) that the service's list lacks: the use
// was dropped.
void UseOutsideList(const QString& tagName, qint64 serviceId, qint64 item);

// The notice of an open of the file at path: the heading and every note, one a line (the window's
// box scrolls a long one); empty without notes.
QString Notice(const QString& path, const std::vector<QString>& notes);

} // namespace PassedOver
