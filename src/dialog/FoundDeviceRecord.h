#pragma once
// One entry of the device address box: a controller found by the search or kept in the device
// history, with the text the box shows and DevieHistory.ini stores.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct SearchResultRecord;

inline constexpr int kDeviceIpTextMax = 17;       // characters of the IP text in a history value
inline constexpr int kDeviceHistoryValueMax = 63; // bytes of a history value
inline constexpr int kDeviceHistoryMax = 256;     // entries the history holds
// "<entry> (from <host>)": a found device named by another host than itself.
inline constexpr unsigned kStringAnsweredFrom = 9871;

struct FoundDeviceRecord {
    std::array<std::uint8_t, 6> mac{};
    QByteArray ip; // dotted IPv4, 8-bit text
    QString display;

    // "<ip> (<MAC as XX-XX-XX-XX-XX-XX>)"
    static QString FormatDisplay(const QByteArray& ip, const std::array<std::uint8_t, 6>& mac);
    static FoundDeviceRecord Make(const QByteArray& ip, const std::array<std::uint8_t, 6>& mac);
    // A search answer's device, reached at the address the answer gives; none when the answer
    // fails IsUsableSearchAnswer. An answer that came from another host says so in its text,
    // which still begins with the address connected to.
    static std::optional<FoundDeviceRecord> FromSearchResult(const SearchResultRecord& result);
    // A history value: the IP up to the first blank, then the MAC's hex pairs; the text is kept
    // as the display text. Over-long parts are cut to their limits.
    static FoundDeviceRecord Parse(const QString& value);
};

struct SearchListing {
    QList<FoundDeviceRecord> devices; // the found devices first, then the kept ones
    int dropped = 0;                  // found devices that had no room left
};

// The address list after a search: the found devices, then each kept entry that none of them is
// (by address or text). No kept entry is ever dropped: found devices that are not already listed
// fill only the room the kept ones leave of kDeviceHistoryMax, and the rest are counted.
SearchListing ListAfterSearch(const QList<FoundDeviceRecord>& found, const QList<FoundDeviceRecord>& kept);

struct DeviceHistory {
    QList<FoundDeviceRecord> devices;
    int defaultIndex = -1; // the loaded entry the file's "Default" names; -1 none
};

// [DeviceHistory] of DevieHistory.ini: "Count", "Default", then "Device_%d" for each index below
// Count, where a missing key is passed over; without "Count", up to the first missing key. Without
// "Default" no entry is selected. Each value is read to the history's buffer and no further.
DeviceHistory LoadDeviceHistory();
