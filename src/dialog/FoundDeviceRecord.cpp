#include "FoundDeviceRecord.h"

#include "ConfigFiles.h"
#include "IniFile.h"
#include "Kesu.h"
#include "TextFormat.h"

#include <algorithm>

namespace {

constexpr const char* kHistorySection = "DeviceHistory";
constexpr const char* kHistoryCountKey = "Count";
constexpr const char* kHistoryDefaultKey = "Default";
constexpr const char* kHistoryDeviceKey = "Device_%1";
constexpr int kMissing = -1;

int hexValue(QChar c)
{
    bool ok = false;
    const int value = QString(c).toInt(&ok, 16);
    return ok ? value : -1;
}

} // namespace

QString FoundDeviceRecord::FormatDisplay(const QByteArray& ip, const std::array<std::uint8_t, 6>& mac)
{
    return QString::asprintf("%s (%02X-%02X-%02X-%02X-%02X-%02X)", ip.constData(), mac[0], mac[1], mac[2], mac[3],
                             mac[4], mac[5]);
}

FoundDeviceRecord FoundDeviceRecord::Make(const QByteArray& ip, const std::array<std::uint8_t, 6>& mac)
{
    return {mac, ip, FormatDisplay(ip, mac)};
}

std::optional<FoundDeviceRecord> FoundDeviceRecord::FromSearchResult(const SearchResultRecord& result)
{
    if (!IsUsableSearchAnswer(result))
        return std::nullopt;
    const QByteArray ip = SearchResultAddress(result);
    FoundDeviceRecord device = Make(ip, SearchResultMac(result));
    const QByteArray source = KesuFieldText(result.sourceAddress);
    if (!source.isEmpty() && !AnsweredForItself(result))
        device.display = FormatLangString(kStringAnsweredFrom, device.display, QString::fromLatin1(source));
    return device;
}

FoundDeviceRecord FoundDeviceRecord::Parse(const QString& value)
{
    FoundDeviceRecord record;
    record.display = value;
    const QByteArray bytes = value.toUtf8().left(kDeviceHistoryValueMax);
    const int blank = bytes.indexOf(' ');
    record.ip = (blank < 0 ? bytes : bytes.left(blank)).left(kDeviceIpTextMax);
    if (blank < 0)
        return record;
    const QString rest = QString::fromUtf8(bytes.mid(blank + 1));
    int position = 0;
    while (position < rest.size() && (rest[position] == u'(' || rest[position] == u'-'))
        ++position;
    for (auto& byte : record.mac) {
        if (position + 1 >= rest.size())
            break;
        const int high = hexValue(rest[position]);
        const int low = hexValue(rest[position + 1]);
        if (high < 0 || low < 0)
            break;
        byte = static_cast<std::uint8_t>(high * 16 + low);
        position += 3; // the pair and the separator after it
    }
    return record;
}

SearchListing ListAfterSearch(const QList<FoundDeviceRecord>& found, const QList<FoundDeviceRecord>& kept)
{
    const auto isSame = [](const FoundDeviceRecord& a, const FoundDeviceRecord& b) {
        return a.ip == b.ip || a.display == b.display;
    };
    const auto isAmong = [&isSame](const FoundDeviceRecord& device, const QList<FoundDeviceRecord>& list) {
        return std::any_of(list.begin(), list.end(), [&](const FoundDeviceRecord& other) { return isSame(device, other); });
    };
    QList<FoundDeviceRecord> keptLeft;
    for (const FoundDeviceRecord& device : kept)
        if (!isAmong(device, found))
            keptLeft.append(device);
    // The first found device of a kept entry takes that entry's place; any other one needs room,
    // as a new one does: the same address found again through another host is one entry more.
    QList<bool> replaced(kept.size(), false);
    QList<bool> takesPlace(found.size(), false);
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (qsizetype k = 0; k < kept.size(); ++k) {
            if (!isSame(found[i], kept[k]))
                continue;
            takesPlace[i] = takesPlace[i] || !replaced[k];
            replaced[k] = true;
        }
    }
    const auto placed = std::count(takesPlace.begin(), takesPlace.end(), true);
    qsizetype room = std::max<qsizetype>(0, kDeviceHistoryMax - keptLeft.size() - placed);
    SearchListing listing;
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (takesPlace[i]) {
            listing.devices.append(found[i]);
        } else if (room > 0) {
            listing.devices.append(found[i]);
            --room;
        } else {
            ++listing.dropped;
        }
    }
    listing.devices.append(keptLeft);
    return listing;
}

DeviceHistory LoadDeviceHistory()
{
    DeviceHistory history;
    const QString path = GetDeviceHistoryPath();
    const QString section = QString::fromLatin1(kHistorySection);
    // Without "Count" (a hand-edited file) the entries run up to the first one missing; they are
    // read all the same, so that the next save keeps them. A damaged "Count" must not make the
    // loader run on through billions of keys.
    const QString countKey = QString::fromLatin1(kHistoryCountKey);
    // No value holds a line end: this default tells a missing key from any value.
    const QString absent = QStringLiteral("\n");
    const bool counted = GetPrivateProfileString(section, countKey, absent, path) != absent;
    const int last = counted ? std::min(GetPrivateProfileInt(section, countKey, 0, path), kDeviceHistoryMax)
                             : kDeviceHistoryMax;
    // "Default" counts the entries as the file holds them; the loaded list may skip some. Without
    // it no entry is selected.
    const int savedDefault = GetPrivateProfileInt(section, QString::fromLatin1(kHistoryDefaultKey), kMissing, path);
    for (int i = 0; i < last; ++i) {
        // Read as into the buffer the history was made for: a damaged, huge value costs no more.
        const QString value = GetPrivateProfileString(section, QString::fromLatin1(kHistoryDeviceKey).arg(i), QString(),
                                                      path, kDeviceHistoryValueBuffer);
        if (value.isEmpty() && !counted)
            break;
        if (value.isEmpty())
            continue; // within the count, a missing entry costs only itself
        if (value.section(u' ', 0, 0).toUtf8().size() > kDeviceIpTextMax)
            continue; // an address longer than the record holds is no address of ours
        if (i == savedDefault)
            history.defaultIndex = static_cast<int>(history.devices.size());
        history.devices.append(FoundDeviceRecord::Parse(value));
    }
    return history;
}
