/*
 * Keeps the process-wide table of open connections as shared_ptr slots behind one mutex, where a
 * handle is the slot index plus VORNA_FIRST_HANDLE. AddConnection checks the start count and free
 * room under the lock, then builds the socket, RTU and module with the lock released, then relocks
 * so that Insert can check again and place the module. Find and RemoveConnection map a handle
 * through SlotOf. Startup and Cleanup keep the start count that connects depend on.
 */
#include "VornaIO.h"

#include "IPHelp.h"
#include "ModuleRTU.h"
#include "SockEIO.h"
#include "VornaError.h"

#include <algorithm>
#include <cstring>

namespace {

// Digit pairs start every kMacTextStride characters, so byte 2 is read from characters 6 and 7;
// the separators between pairs are never read.
constexpr std::size_t kMacTextLength = 17; // "AA-BB-CC-DD-EE-FF"
constexpr std::size_t kMacTextStride = 3;

std::uint8_t hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    // Any character outside 0-9, A-F and a-f reads as 0.
    return 0;
}

} // namespace

// The capacity is clamped to kCapacity (9999), so an inserted handle never exceeds
// VORNA_LAST_HANDLE.
CVornaIO::CVornaIO(std::size_t capacity) : m_capacity(std::min(capacity, kCapacity))
{}

CVornaIO::~CVornaIO() = default;

CVornaIO& CVornaIO::Instance()
{
    static CVornaIO table;
    return table;
}

void CVornaIO::Startup()
{
    const std::lock_guard lock(m_mutex);
    ++m_startups;
}

int CVornaIO::Cleanup()
{
    const std::lock_guard lock(m_mutex);
    if (m_startups == 0)
        return -1;
    --m_startups;
    return 0;
}

std::size_t CVornaIO::SlotCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_slots.size();
}

std::optional<MacAddress> CVornaIO::ParseMac(const char* text)
{
    if (text == nullptr || std::strlen(text) != kMacTextLength)
        return std::nullopt;
    MacAddress mac{};
    for (std::size_t i = 0; i < mac.size(); ++i)
        mac[i] =
            static_cast<std::uint8_t>(hexDigit(text[kMacTextStride * i]) << 4 | hexDigit(text[kMacTextStride * i + 1]));
    return mac;
}

std::int32_t CVornaIO::AddConnection(const std::string& ip, std::uint16_t port, std::uint32_t timeoutMs,
                                     const char* mac, const ConnectStop& stop)
{
    {
        const std::lock_guard lock(m_mutex);
        Require(m_startups > 0, VORNA_RESULT_SOCKET_CREATE);
        // A full table refuses before any socket exists.
        Require(HasFreeSlot(), VORNA_RESULT_SOCKET_CREATE);
    }
    // Connecting may take the whole time-out: other threads go on using the table meanwhile.
    auto socket = std::make_unique<CVornaSockEIO>(timeoutMs, CIPHelp::SelectedAddress());
    socket->Connect(ip, port, stop);
    auto rtu = std::make_unique<CRTUTCP>(std::move(socket));
    if (const std::optional<MacAddress> target = ParseMac(mac)) {
        rtu->SetTargetMac(*target);
        rtu->SetGatewayEnabled(true);
    }
    auto module = std::make_shared<CModuleRTU>(std::move(rtu));
    const std::lock_guard lock(m_mutex);
    return Insert(std::move(module));
}

bool CVornaIO::HasFreeSlot() const
{
    // There is room when the vector can still grow or when it holds an emptied slot.
    return m_slots.size() < m_capacity || std::find(m_slots.begin(), m_slots.end(), nullptr) != m_slots.end();
}

std::int32_t CVornaIO::Insert(std::shared_ptr<CModuleRTU> module)
{
    // Threads that connected at once may have taken the last slots since the check.
    Require(HasFreeSlot(), VORNA_RESULT_SOCKET_CREATE);
    // Takes the lowest empty slot; with none, find gives end and the module is appended. For
    // example, slots [A, empty, B] put the new module in slot 1, which is handle 10002.
    const auto freeSlot = std::find(m_slots.begin(), m_slots.end(), nullptr);
    const std::size_t slot = static_cast<std::size_t>(freeSlot - m_slots.begin());
    if (slot == m_slots.size())
        m_slots.push_back(std::move(module));
    else
        m_slots[slot] = std::move(module);
    return static_cast<std::int32_t>(slot) + VORNA_FIRST_HANDLE;
}

std::size_t CVornaIO::SlotOf(std::int32_t handle) const
{
    Require(handle >= VORNA_FIRST_HANDLE && handle <= VORNA_LAST_HANDLE, VORNA_RESULT_BAD_HANDLE);
    const std::size_t slot = static_cast<std::size_t>(handle - VORNA_FIRST_HANDLE);
    Require(slot < m_slots.size() && m_slots[slot] != nullptr, VORNA_RESULT_BAD_HANDLE);
    return slot;
}

std::shared_ptr<CModuleRTU> CVornaIO::Find(std::int32_t handle)
{
    const std::lock_guard lock(m_mutex);
    return m_slots[SlotOf(handle)];
}

void CVornaIO::RemoveConnection(std::int32_t handle)
{
    // Declared before the lock_guard, so it is destroyed after the lock is released.
    std::shared_ptr<CModuleRTU> removed; // closed outside the lock, or by the call still holding it
    const std::lock_guard lock(m_mutex);
    const std::size_t slot = SlotOf(handle);
    removed = std::move(m_slots[slot]);
    // Only a trailing slot is popped; emptied slots in the middle stay as holes for Insert to
    // reuse.
    if (slot + 1 == m_slots.size())
        m_slots.pop_back();
}
