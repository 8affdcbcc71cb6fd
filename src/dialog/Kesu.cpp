/*
 * Implements the device-search interface over Qt UDP sockets, with all shared state in one
 * mutex-guarded singleton. KESUE_Init enables searching, and KESU_SelectIF records the local
 * address to search from. KESU_AutoSearch then sends request datagrams to that interface's
 * broadcast address, or to an override target, and collects parsed answers until a deadline.
 * Answers are filtered by address checks and by a limit of one per sending host. A replaceable
 * KesuEnvironment supplies the interface lister, the target and the wait time. KESU_TableAdd and
 * KESU_TableDel only maintain an address-to-MAC map that KesuTableEntries returns.
 */
#include "Kesu.h"

#include "AccountRules.h"
#include "TraceLog.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// The value is "address" or "address:port" and replaces the broadcast target for every search.
constexpr const char* kSearchTargetVariable = "PELANDRIX_DEVICE_SEARCH_TARGET";
// Room for every answer the list can take arriving at once (the system may grant less).
constexpr int kAnswerBufferBytes = 1 << 20;

// Every field is read and written under the mutex. Callers copy what they need under the lock and
// do slow work, such as socket waits or the lister call, after releasing it.
struct KesuState {
    std::mutex mutex;
    KesuEnvironment environment = KesuEnvironment::Default();
    bool initialized = false;
    QByteArray selectedAddress;
    std::map<QByteArray, std::array<std::uint8_t, 6>> table;
    int answersBeyondResults = 0; // of the last search
};

KesuState& state()
{
    static KesuState kesu;
    return kesu;
}

// Two calls: the count first, then the details. A failed second call clears the vector so no
// zeroed entries are passed on as interfaces.
int listFromDeviceLibrary(std::vector<InterfaceRecord>& records)
{
    std::uint16_t count = 0;
    if (const int result = VORNA_ListIF(&count); result != VORNA_RESULT_OK)
        return result;
    records.assign(count, InterfaceRecord{});
    if (count == 0)
        return VORNA_RESULT_OK;
    const int result = VORNA_GetIFInfoEx(count, records.data());
    if (result != VORNA_RESULT_OK)
        records.clear();
    return result;
}

std::optional<std::pair<QHostAddress, std::uint16_t>> targetFromEnvironment()
{
    const QString text = qEnvironmentVariable(kSearchTargetVariable).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const int colon = text.indexOf(u':');
    const QHostAddress address(colon < 0 ? text : text.left(colon));
    bool portOk = colon < 0;
    const std::uint16_t port = colon < 0 ? KesuWire::kDefaultPort : text.mid(colon + 1).toUShort(&portOk);
    if (address.isNull() || !portOk) {
        // A target that was meant but cannot be read stops the search rather than broadcasting.
        TraceLog("%s:%d %s=\"%s\" is no address[:port]", __FILE__, __LINE__, kSearchTargetVariable,
                 qUtf8Printable(text));
        // A null address rather than nullopt, so the override still applies and KESU_AutoSearch
        // stops at its null-address check.
        return std::make_pair(QHostAddress(), std::uint16_t{0});
    }
    return std::make_pair(address, port);
}

template <size_t N>
void copyText(char (&field)[N], const QByteArray& text)
{
    // Zero-filling first and copying at most N-1 bytes keeps the field NUL-terminated. For
    // example, a 20-byte text in a 16-byte field keeps 15 bytes.
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<size_t>(static_cast<size_t>(text.size()), N - 1));
}

QByteArray requestDatagram(int bufferSize)
{
    QByteArray request(KesuWire::kRequestMagic, sizeof KesuWire::kRequestMagic);
    request.resize(KesuWire::kRequestSize);
    qToLittleEndian<std::uint16_t>(KesuWire::kVersion, request.data() + 8);
    // The size travels as 16 bits: 70000 is sent as 65535 and a negative value as 0.
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(std::clamp(bufferSize, 0, 0xFFFF)), request.data() + 10);
    return request;
}

std::optional<SearchResultRecord> parseAnswer(const QByteArray& datagram)
{
    // Datagrams shorter than the answer size or without the answer magic are ignored, so the reads
    // below stay inside the datagram.
    if (datagram.size() < KesuWire::kAnswerSize ||
        std::memcmp(datagram.constData(), KesuWire::kAnswerMagic, sizeof KesuWire::kAnswerMagic) != 0)
        return std::nullopt;
    SearchResultRecord record{};
    const char* at = datagram.constData() + sizeof KesuWire::kAnswerMagic;
    // strnlen stops at the field width, so an address field without a NUL does not run into the
    // MAC that follows it.
    copyText(record.firstAddress, QByteArray(at, static_cast<int>(strnlen(at, KesuWire::kAddressSize))));
    std::memcpy(record.firstMac, at + KesuWire::kAddressSize, 6);
    at += KesuWire::kAddressSize + 6;
    copyText(record.secondAddress, QByteArray(at, static_cast<int>(strnlen(at, KesuWire::kAddressSize))));
    std::memcpy(record.secondMac, at + KesuWire::kAddressSize, 6);
    record.useSecond = static_cast<std::uint8_t>(at[KesuWire::kAddressSize + 6]);
    return record;
}

// An answer takes a place when its address passes the check and its host has none yet: a host
// answers for one controller, itself or one it names, and cannot fill the list with more.
// The count is of the answers each host gave that passed the check.
std::optional<SearchResultRecord> admitAnswer(const QNetworkDatagram& datagram, std::map<quint32, int>& answersOfHost)
{
    auto record = parseAnswer(datagram.data());
    if (!record)
        return std::nullopt;
    bool ipv4 = false;
    const quint32 host = datagram.senderAddress().toIPv4Address(&ipv4);
    if (!ipv4)
        return std::nullopt;
    // The sender's own address is filled in before the usability check, which needs it for
    // loopback answers and for AnsweredForItself.
    copyText(record->sourceAddress, QHostAddress(host).toString().toLatin1());
    if (!IsUsableSearchAnswer(*record))
        return std::nullopt;
    // Only answers that passed the check are counted, so a host's rejected answers do not use up
    // its one place.
    if (++answersOfHost[host] > 1) {
        if (answersOfHost[host] == 2) // once a host: a flood of answers makes no flood of lines
            TraceLog("%s:%d search answers passed over: %s has answered already", __FILE__, __LINE__,
                     qUtf8Printable(QHostAddress(host).toString()));
        return std::nullopt;
    }
    return record;
}

// The chosen interface's directed broadcast address; null when the system does not know it.
QHostAddress broadcastOf(const QByteArray& interfaceAddress)
{
    const QHostAddress wanted(QString::fromLatin1(interfaceAddress));
    // Matches the interface by exact IP. An address no interface carries, or one without a
    // broadcast address, gives null.
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip() == wanted)
                return entry.broadcast();
    return {};
}

bool isValidIp(const char* ip)
{
    return ip != nullptr && !QHostAddress(QString::fromLatin1(ip)).isNull();
}

} // namespace

QByteArray SearchResultAddress(const SearchResultRecord& record)
{
    return record.useSecond != 0 ? KesuFieldText(record.secondAddress) : KesuFieldText(record.firstAddress);
}

std::array<std::uint8_t, 6> SearchResultMac(const SearchResultRecord& record)
{
    std::array<std::uint8_t, 6> mac{};
    std::copy_n(record.useSecond != 0 ? record.secondMac : record.firstMac, mac.size(), mac.begin());
    return mac;
}

// Any host may answer a search: an answer is taken only with a plain dotted IPv4 address, so that
// nothing else reaches the address box or the device history.
bool IsSearchAnswerAddress(const QByteArray& address)
{
    const QString text = QString::fromLatin1(address);
    if (text == text.trimmed() && IsValidDeviceAddress(text))
        return true;
    TraceLog("%s:%d search answer passed over: address \"%s\" is no dotted IPv4 address", __FILE__, __LINE__,
             address.toPercentEncoding(" ()-.:").constData());
    return false;
}

namespace {

constexpr std::uint32_t kThisNetworkOctet = 0;
constexpr std::uint32_t kLoopbackOctet = 127;
constexpr std::uint32_t kMulticastNibble = 0xE;
constexpr std::uint32_t kReservedNibble = 0xF; // 255.255.255.255 included

// A dotted address IsSearchAnswerAddress took, as a number (its parts are decimal, leading zeros
// included).
std::uint32_t dottedValue(const QByteArray& address)
{
    std::uint32_t value = 0;
    for (const QByteArray& part : address.split('.'))
        value = value << 8 | part.toUInt(nullptr, 10);
    return value;
}

// Why no controller can be at the address; none when one can.
const char* unusableReason(const QByteArray& address, const QByteArray& source)
{
    const std::uint32_t value = dottedValue(address);
    const std::uint32_t octet = value >> 24;
    if (octet == kThisNetworkOctet)
        return "it is this host's";
    if (octet == kLoopbackOctet) {
        const bool fromItself = IsValidDeviceAddress(QString::fromLatin1(source)) && dottedValue(source) == value;
        return fromItself ? nullptr : "it is this host's loopback and another host named it";
    }
    if (value >> 28 == kMulticastNibble)
        return "it is a multicast address";
    if (value >> 28 == kReservedNibble)
        return "it is a reserved or broadcast address";
    return nullptr;
}

} // namespace

bool IsControllerAddress(const QByteArray& address, const QByteArray& source)
{
    const char* reason = unusableReason(address, source);
    if (!reason)
        return true;
    TraceLog("%s:%d search answer from %s passed over: address %s is no controller's: %s", __FILE__, __LINE__,
             source.isEmpty() ? "an unknown host" : source.constData(), address.constData(), reason);
    return false;
}

bool IsUsableSearchAnswer(const SearchResultRecord& record)
{
    const QByteArray address = SearchResultAddress(record);
    // The format check runs first, since dottedValue relies on an address already in dotted form.
    return IsSearchAnswerAddress(address) && IsControllerAddress(address, KesuFieldText(record.sourceAddress));
}

bool AnsweredForItself(const SearchResultRecord& record)
{
    const QHostAddress source(QString::fromLatin1(KesuFieldText(record.sourceAddress)));
    // A record without a readable source is never counted as answering for itself.
    return !source.isNull() && source.isEqual(QHostAddress(QString::fromLatin1(SearchResultAddress(record))));
}

KesuEnvironment KesuEnvironment::Default()
{
    // The override target is read from the environment when Default is called, not at each search.
    // With no wait override, searches use the caller's waitMs.
    return {listFromDeviceLibrary, targetFromEnvironment(), std::nullopt};
}

bool KesuSearchesLoopback()
{
    std::lock_guard lock(state().mutex);
    return state().environment.TargetsLoopback();
}

KesuEnvironment SetKesuEnvironment(KesuEnvironment environment)
{
    std::lock_guard lock(state().mutex);
    // Returns the previous environment, so a caller can restore it afterwards.
    return std::exchange(state().environment, std::move(environment));
}

int KESUE_Init()
{
    std::lock_guard lock(state().mutex);
    state().initialized = true;
    return kKesuOk;
}

// Clears the selected interface, so KESU_SelectIF must be called again after the next init. The
// table and the last search's count are kept.
int KESUE_Exit()
{
    std::lock_guard lock(state().mutex);
    state().initialized = false;
    state().selectedAddress.clear();
    return kKesuOk;
}

namespace {

int listInterfaces(std::vector<InterfaceRecord>& interfaces)
{
    const auto lister = [] {
        std::lock_guard lock(state().mutex);
        return state().environment.listInterfaces;
    }();
    // The lister is copied out under the lock and called without it.
    return lister ? lister(interfaces) : kKesuFailed;
}

} // namespace

int KESU_ListIF(std::uint16_t* count)
{
    if (!count)
        return kKesuFailed;
    std::vector<InterfaceRecord> interfaces;
    if (const int result = listInterfaces(interfaces); result != kKesuOk)
        return result;
    *count = static_cast<std::uint16_t>(std::min<size_t>(interfaces.size(), UINT16_MAX));
    return kKesuOk;
}

int KESU_GetIFInfo(std::uint16_t count, NetworkInterfaceRecord* records)
{
    if (!records)
        return kKesuFailed;
    std::vector<InterfaceRecord> interfaces;
    if (const int result = listInterfaces(interfaces); result != kKesuOk)
        return result;
    // Lists the interfaces again rather than reusing an earlier listing. All count records are
    // zeroed first, so slots beyond the interfaces found stay empty.
    std::fill_n(records, count, NetworkInterfaceRecord{});
    for (size_t i = 0; i < std::min<size_t>(count, interfaces.size()); ++i) {
        const InterfaceRecord& source = interfaces[i];
        NetworkInterfaceRecord& record = records[i];
        // Narrowed to 8 bits, which KESU_SelectIF then compares against its int index.
        record.index = static_cast<std::int8_t>(source.index);
        const auto* description = reinterpret_cast<const char(*)[sizeof source.description]>(source.description);
        copyText(record.name, KesuFieldText(*description));
        std::memcpy(record.mac, source.mac, sizeof record.mac);
        copyText(record.address, KesuFieldText(source.address));
    }
    return kKesuOk;
}

int KESU_SelectIF(std::uint16_t count, const NetworkInterfaceRecord* records, int index)
{
    std::lock_guard lock(state().mutex);
    // Cleared first, so a failed selection leaves no interface selected. When several records
    // share the index, the last one wins.
    state().selectedAddress.clear();
    if (!records)
        return kKesuFailed;
    for (std::uint16_t i = 0; i < count; ++i)
        if (records[i].index == index)
            state().selectedAddress = KesuFieldText(records[i].address);
    return state().selectedAddress.isEmpty() ? kKesuFailed : kKesuOk;
}

int KESU_AutoSearch(int bufferSize, int requests, int waitMs, std::uint16_t* found, SearchResultRecord* results)
{
    // results must have room for kKesuMaxResults records.
    if (!found || !results)
        return kKesuFailed;
    *found = 0;
    QByteArray interfaceAddress;
    KesuEnvironment environment;
    {
        std::lock_guard lock(state().mutex);
        if (!state().initialized)
            return kKesuFailed;
        interfaceAddress = state().selectedAddress;
        environment = state().environment;
    }
    // A loopback target works without a selected interface; any other search needs one.
    if (interfaceAddress.isEmpty() && !environment.TargetsLoopback())
        return kKesuFailed;
    const auto target = environment.searchTarget
                            ? *environment.searchTarget
                            : std::make_pair(broadcastOf(interfaceAddress), KesuWire::kDefaultPort);
    if (target.first.isNull()) {
        TraceLog("%s:%d no broadcast address for %s", __FILE__, __LINE__, interfaceAddress.constData());
        return kKesuFailed;
    }
    QUdpSocket socket;
    // A loopback target is reached from the chosen interface when that is a loopback address too,
    // else (none chosen included) from 127.0.0.1.
    const QHostAddress chosen(QString::fromLatin1(interfaceAddress));
    const QHostAddress local =
        target.first.isLoopback() && !chosen.isLoopback() ? QHostAddress(QHostAddress::LocalHost) : chosen;
    // Port 0 lets the system pick the local port.
    if (!socket.bind(local, 0)) {
        TraceLog("%s:%d search socket: %s", __FILE__, __LINE__, qUtf8Printable(socket.errorString()));
        return kKesuFailed;
    }
    socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kAnswerBufferBytes);
    const QByteArray request = requestDatagram(bufferSize);
    // At least one request is sent, even when requests is 0 or negative.
    for (int i = 0; i < std::max(requests, 1); ++i)
        socket.writeDatagram(request, target.first, target.second);

    // A negative waitMs is taken as 0.
    const auto wait = environment.wait.value_or(std::chrono::milliseconds(std::max(waitMs, 0)));
    QDeadlineTimer deadline(wait);
    std::map<quint32, int> answersOfHost;
    int beyond = 0;
    while (!deadline.hasExpired()) {
        // When the wait times out or fails, the loop goes back to the deadline check rather than
        // reading.
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            continue;
        // Drains every queued datagram, so answers that arrived together are all parsed before
        // waiting again.
        while (socket.hasPendingDatagrams()) {
            const auto record = admitAnswer(socket.receiveDatagram(), answersOfHost);
            // Once the results are full, further admitted answers are only counted, and
            // KesuAnswersBeyondResults reports that count.
            if (record && *found < kKesuMaxResults)
                results[(*found)++] = *record;
            else if (record)
                ++beyond;
        }
    }
    {
        std::lock_guard lock(state().mutex);
        state().answersBeyondResults = beyond;
    }
    // The first device is the one offered: one that answered for itself rather than one named by
    // another host.
    std::stable_partition(results, results + *found, AnsweredForItself);
    return kKesuOk;
}

int KESU_TableAdd(const char* ip, const std::uint8_t* mac)
{
    if (!isValidIp(ip) || !mac)
        return kKesuFailed;
    std::array<std::uint8_t, 6> bytes{};
    std::copy_n(mac, bytes.size(), bytes.begin());
    std::lock_guard lock(state().mutex);
    // Adding the same IP text again replaces its MAC. mac must point to 6 bytes.
    state().table[QByteArray(ip)] = bytes;
    return kKesuOk;
}

int KESU_TableDel(const char* ip)
{
    if (!isValidIp(ip))
        return kKesuFailed;
    std::lock_guard lock(state().mutex);
    // Deleting an IP that is not in the table still returns kKesuOk.
    state().table.erase(QByteArray(ip));
    return kKesuOk;
}

int KesuAnswersBeyondResults()
{
    std::lock_guard lock(state().mutex);
    return state().answersBeyondResults;
}

std::map<QByteArray, std::array<std::uint8_t, 6>> KesuTableEntries()
{
    std::lock_guard lock(state().mutex);
    // Returns a copy, so callers can use it without holding the mutex.
    return state().table;
}
