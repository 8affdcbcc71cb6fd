// The exported functions: each checks its handle and arguments, runs the work and turns a raised
// code into its result. No exception leaves the library.

#include "VORNA.h"

#include "Commands.h"
#include "FileTransfer.h"
#include "IPHelp.h"
#include "MD5.h"
#include "ModuleRTU.h"
#include "VornaError.h"
#include "VornaIO.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

// Ports outside 1 to 65535 are refused before openConnection narrows the port to 16 bits, so 70000
// cannot wrap to 4464.
constexpr std::int32_t kLowestPort = 1;
constexpr std::int32_t kHighestPort = 65535;
// Bytes of an MD5 digest; copyDigest copies exactly this many into the caller's buffer.
constexpr std::size_t kDigestSize = 16;

// Runs work and maps how it ends to a result. A normal return gives VORNA_RESULT_OK, and a thrown
// int is returned as it is. std::bad_alloc gives VORNA_RESULT_OUT_OF_MEMORY, and anything else
// gives VORNA_RESULT_INTERNAL_ERROR, so every path returns and noexcept holds.
template <class Work>
std::int32_t guarded(Work&& work) noexcept
{
    try {
        work();
        return VORNA_RESULT_OK;
    } catch (int code) {
        return code;
    } catch (const std::bad_alloc&) {
        return VORNA_RESULT_OUT_OF_MEMORY;
    } catch (...) {
        return VORNA_RESULT_INTERNAL_ERROR;
    }
}

// Range-checks the handle without taking the table lock, then inside guarded looks the connection
// up, where an empty slot raises VORNA_RESULT_BAD_HANDLE. Argument checks placed inside work run
// only after the lookup, so a bad handle is reported before a null pointer.
template <class Work>
std::int32_t onConnection(std::int32_t handle, Work&& work) noexcept
{
    if (handle < VORNA_FIRST_HANDLE || handle > VORNA_LAST_HANDLE)
        return VORNA_RESULT_BAD_HANDLE;
    return guarded([&] {
        // Held for the call: a disconnect on another thread meanwhile cannot free it.
        const std::shared_ptr<CModuleRTU> module = CVornaIO::Instance().Find(handle);
        work(*module);
    });
}

// Applies RequireArgument to each pointer in the order given, through a comma fold; the pointers
// may be of different types.
template <class... Pointers>
void requireArguments(const Pointers*... pointers)
{
    (RequireArgument(pointers), ...);
}

// The caller's text of length bytes; null only when empty.
std::string_view sizedText(const char* text, std::size_t length)
{
    // A zero length yields an empty view without reading text, so a null pointer is accepted
    // there: nameLength 0 with name null sends an empty name.
    if (length == 0)
        return {};
    // A non-zero length needs text; the view covers exactly length bytes and needs no terminating
    // NUL, so nameLength 5 over "admin!" takes "admin".
    RequireArgument(text);
    return std::string_view(text, length);
}

// A remote name: null counts as empty.
std::string_view remoteName(const char* text)
{
    // A non-null name is read up to its terminating NUL; the view points into the caller's memory
    // and is used only within the same exported call.
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// Copies the local path into a std::string; unlike a remote name, a null path is refused rather
// than read as empty.
std::string localPath(const char* path)
{
    RequireArgument(path);
    return path;
}

// Shared body of the three account commands, which differ only in the command word. status is
// checked before either text is taken, and SendAccount receives it by reference.
std::int32_t accountCommand(std::uint16_t command, std::int32_t handle, std::uint8_t mode, std::uint8_t nameLength,
                            std::uint8_t passwordLength, const char* name, const char* password, std::uint16_t* status)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(status);
        module.SendAccount(command, mode, sizedText(name, nameLength), sizedText(password, passwordLength), *status);
    });
}

// Body of the whole-file downloads. DownloadFile and DownloadFile_Ex take the
// VORNA_MAX_DOWNLOAD_SIZE default, while DownloadFileBounded passes the caller's maxSize; the
// transfer object lives only for this call.
std::int32_t download(std::int32_t handle, const char* local, const char* remote, std::uint8_t fileType,
                      TransferProgressCallback callback, std::uint32_t maxSize = VORNA_MAX_DOWNLOAD_SIZE)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        CFileTransfer(module, callback)
            .Download(localPath(local), TransferTarget{remoteName(remote), fileType}, maxSize);
    });
}

// Body of the three uploads; skipEmptyFile is true only for VORNA_UploadFile_ulTEK_Ex.
std::int32_t upload(std::int32_t handle, const char* local, const char* remote, std::uint8_t fileType,
                    TransferProgressCallback callback, bool skipEmptyFile)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        CFileTransfer(module, callback)
            .Upload(localPath(local), TransferTarget{remoteName(remote), fileType}, skipEmptyFile);
    });
}

// Connect body shared by the three connect entries; it uses guarded rather than onConnection
// because no handle exists yet.
std::int32_t openConnection(const char* ip, std::int32_t port, std::uint32_t timeoutMs, std::int32_t* handle,
                            const char* mac, const ConnectStop& stop)
{
    return guarded([&] {
        // *handle is assigned only after AddConnection returns, so on any failure the caller's
        // value is left as it was.
        requireArguments(ip, handle);
        Require(port >= kLowestPort && port <= kHighestPort, VORNA_RESULT_INVALID_ARGUMENT);
        *handle = CVornaIO::Instance().AddConnection(ip, static_cast<std::uint16_t>(port), timeoutMs, mac, stop);
    });
}

void copyDigest(const CMD5::Digest& digest, std::uint8_t* target)
{
    // target must hold kDigestSize bytes; no length is passed.
    std::memcpy(target, digest.data(), kDigestSize);
}

} // namespace

extern "C" {

// ---- Lifecycle and connections ----

std::int32_t VORNA_Init(void)
{
    // Raises the table's start count, which connects require to be above zero; two Inits need two
    // Exits before the count is back at zero.
    return guarded([] { CVornaIO::Instance().Startup(); });
}

std::int32_t VORNA_Exit(void)
{
    // Not wrapped in guarded: the result is Cleanup's own 0, or -1 when the count is already zero.
    // Open connections stay in the table.
    return CVornaIO::Instance().Cleanup();
}

std::int32_t VORNA_Connect(const char* ip, std::int32_t port, std::uint32_t timeoutMs, std::int32_t* handle)
{
    // A null MAC text makes ParseMac yield nothing, so the connection is made directly.
    return VORNA_ConnectEx(ip, port, timeoutMs, handle, nullptr);
}

std::int32_t VORNA_ConnectEx(const char* ip, std::int32_t port, std::uint32_t timeoutMs, std::int32_t* handle,
                             const char* mac)
{
    return openConnection(ip, port, timeoutMs, handle, mac, {});
}

std::int32_t VORNA_ConnectStoppable(const char* ip, std::int32_t port, std::uint32_t timeoutMs, std::int32_t* handle,
                                    ConnectStopCheck stop, void* context)
{
    // The stop check and its context travel together in ConnectStop; no gateway MAC can be given
    // on this path.
    return openConnection(ip, port, timeoutMs, handle, nullptr, ConnectStop{stop, context});
}

std::int32_t VORNA_Disconnect(std::int32_t handle)
{
    // Same range check as onConnection, but the body removes the connection instead of borrowing
    // it. A call already running holds its own shared_ptr, so its module outlives the removal
    // until that call returns.
    if (handle < VORNA_FIRST_HANDLE || handle > VORNA_LAST_HANDLE)
        return VORNA_RESULT_BAD_HANDLE;
    return guarded([&] { CVornaIO::Instance().RemoveConnection(handle); });
}

std::int32_t VORNA_CancelRequest(std::int32_t handle)
{
    // Goes through onConnection, so it works only while the handle is still in the table; Abort
    // acts on the same module object that a call on another thread may hold.
    return onConnection(handle, [](CModuleRTU& module) { module.Rtu().Abort(); });
}

std::int32_t VORNA_SetByGatewayEnable(std::int32_t handle, std::int32_t enable)
{
    // Any non-zero enable switches routing on; 2 counts as on.
    return onConnection(handle, [&](CModuleRTU& module) { module.Rtu().SetGatewayEnabled(enable != 0); });
}

std::int32_t VORNA_SetByGatewayMacAddress(std::int32_t handle, const std::uint8_t* mac6)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        // mac6 must hold mac.size() bytes; they are copied before the target is set, so the
        // caller's buffer is not kept.
        RequireArgument(mac6);
        MacAddress mac;
        std::copy_n(mac6, mac.size(), mac.begin());
        module.Rtu().SetTargetMac(mac);
    });
}

// ---- Device commands ----

std::int32_t VORNA_Restart(std::int32_t handle)
{
    return onConnection(handle, [](CModuleRTU& module) { module.Restart(); });
}

std::int32_t VORNA_Reset(std::int32_t handle)
{
    return onConnection(handle, [](CModuleRTU& module) { module.Reset(); });
}

std::int32_t VORNA_WarmReset(std::int32_t handle)
{
    return onConnection(handle, [](CModuleRTU& module) { module.WarmReset(); });
}

std::int32_t VORNA_RegisterToBootLoader(std::int32_t handle)
{
    return onConnection(handle, [](CModuleRTU& module) { module.RegisterToBootLoader(); });
}

std::int32_t VORNA_IECReset(std::int32_t handle)
{
    return onConnection(handle, [](CModuleRTU& module) { module.IECReset(); });
}

std::int32_t VORNA_TimeSync(std::int32_t handle, VornaSystemTime time)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.TimeSync(time); });
}

std::int32_t VORNA_CheckDeviceStatus(std::int32_t handle, std::uint8_t request, std::uint8_t* result)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(result);
        *result = module.CheckDeviceStatus(request);
    });
}

std::int32_t VORNA_Calibration(std::int32_t handle, std::uint8_t module, std::uint8_t channel)
{
    // The lambda's parameter is named connection because module is already the module-number
    // argument being forwarded.
    return onConnection(handle, [&](CModuleRTU& connection) { connection.Calibration(module, channel); });
}

std::int32_t VORNA_LocateDevice(std::int32_t handle, std::uint8_t value)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.LocateDevice(value); });
}

std::int32_t VORNA_ClearMemory(std::int32_t handle, std::uint8_t value)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.ClearMemory(value); });
}

std::int32_t VORNA_SendClientTypeToDevice(std::int32_t handle, std::uint8_t clientType)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.SendClientTypeToDevice(clientType); });
}

std::int32_t VORNA_GetFileAttribute(std::int32_t handle, const char* remotePath, FileAttribute* attribute)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        // attribute is assigned only after GetFileAttribute returns, so a raised status leaves the
        // caller's record unchanged.
        RequireArgument(attribute);
        *attribute = module.GetFileAttribute(remoteName(remotePath));
    });
}

std::int32_t VORNA_SetFileAttribute(std::int32_t handle, const char* remotePath, FileAttribute attribute)
{
    return onConnection(handle,
                        [&](CModuleRTU& module) { module.SetFileAttribute(remoteName(remotePath), attribute); });
}

std::int32_t VORNA_DeleteFileAndFolder(std::int32_t handle, const char* remotePath)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.DeleteFileAndFolder(remoteName(remotePath)); });
}

std::int32_t VORNA_UpgradeModelInfo(std::int32_t handle, std::uint16_t count, const std::uint8_t* items,
                                    std::uint16_t* result)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(result);
        *result = module.UpgradeModelInfo(count, items);
    });
}

std::int32_t VORNA_ReadChannelStatus(std::int32_t handle, std::uint8_t first, std::uint8_t second, std::uint16_t* value,
                                     std::uint8_t* data)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        // value is assigned only when ReadChannelStatus returns; data is handed on as given.
        RequireArgument(value);
        *value = module.ReadChannelStatus(first, second, data);
    });
}

std::int32_t VORNA_WriteChannelStatus(std::int32_t handle, std::uint16_t count, const std::uint8_t* items,
                                      std::uint16_t* results)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.WriteChannelStatus(count, items, results); });
}

std::int32_t VORNA_VerifyUserNamePwd(std::int32_t handle, std::uint8_t mode, std::uint8_t nameLength,
                                     std::uint8_t passwordLength, const char* name, const char* password,
                                     std::uint16_t* status)
{
    return accountCommand(Command::kVerifyUserNamePwd, handle, mode, nameLength, passwordLength, name, password,
                          status);
}

std::int32_t VORNA_SetUserNamePwd(std::int32_t handle, std::uint8_t mode, std::uint8_t nameLength,
                                  std::uint8_t passwordLength, const char* name, const char* password,
                                  std::uint16_t* status)
{
    return accountCommand(Command::kSetUserNamePwd, handle, mode, nameLength, passwordLength, name, password, status);
}

std::int32_t VORNA_AddUserNamePwd(std::int32_t handle, std::uint8_t mode, std::uint8_t nameLength,
                                  std::uint8_t passwordLength, const char* name, const char* password,
                                  std::uint16_t* status)
{
    return accountCommand(Command::kAddUserNamePwd, handle, mode, nameLength, passwordLength, name, password, status);
}

// The trailing reserved pointer is unnamed and never read; only the count returned for index is
// stored.
std::int32_t VORNA_GetUserNamePwd(std::int32_t handle, std::uint8_t index, std::uint16_t* accountCount, void*)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(accountCount);
        *accountCount = module.GetUserNamePwd(index);
    });
}

std::int32_t VORNA_SetNetworkSetting(std::int32_t handle, std::uint8_t mode, std::uint8_t count,
                                     const SettingItem* items, void*)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.SetNetworkSetting(mode, count, items); });
}

std::int32_t VORNA_SetString(std::int32_t handle, std::uint8_t count, const SettingItem* items, void*)
{
    return onConnection(handle, [&](CModuleRTU& module) { module.SetString(count, items); });
}

std::int32_t VORNA_IECGetInfo(std::int32_t handle, IECResourceInfo* info)
{
    // The caller's record is passed by reference and filled by the module in place. The list and
    // log queries below follow the same pattern.
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(info);
        module.IECGetInfo(*info);
    });
}

std::int32_t VORNA_IECGetInfoByIXL(std::int32_t handle, IECResourceNameList* list)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(list);
        module.IECGetInfoByIXL(*list);
    });
}

std::int32_t VORNA_GetConfigErrors(std::int32_t handle, ConfigErrorList* errors)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(errors);
        module.GetConfigErrors(*errors);
    });
}

std::int32_t VORNA_SystemLogGetEnable(std::int32_t handle, SystemLogSettings* settings)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(settings);
        module.SystemLogGetEnable(*settings);
    });
}

std::int32_t VORNA_SystemLogSetEnable(std::int32_t handle, SystemLogEnableBlock block, SystemLogSetResult* result)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(result);
        // block arrives by value, so the module reads a copy of the caller's request while it
        // fills the result record in place.
        module.SystemLogSetEnable(block, *result);
    });
}

std::int32_t VORNA_GetConfigReleaseDate(std::int32_t handle, ConfigReleaseDate* date)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(date);
        module.GetConfigReleaseDate(*date);
    });
}

std::int32_t VORNA_GetTAVOLogRetrieveFileIndex(std::int32_t handle, LogRetrieveIndexRequest request,
                                               LogRetrieveIndexResult* result)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(result);
        module.GetTAVOLogRetrieveFileIndex(request, *result);
    });
}

std::int32_t VORNA_CheckDeviceMACExist(std::int32_t handle, std::uint32_t macHead, std::uint32_t macTail,
                                       std::uint16_t* result)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(result);
        *result = module.CheckDeviceMACExist(macHead, macTail);
    });
}

std::int32_t VORNA_GetFwUpgradePpercentage(std::int32_t handle, std::uint8_t* payload)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(payload);
        module.GetFwUpgradePpercentage(payload);
    });
}

std::int32_t VORNA_SendCmdDirectly(std::int32_t handle, std::uint16_t command, const std::uint8_t* payload,
                                   std::uint16_t length, std::uint8_t* reply, std::uint16_t* replyLength)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        // Only reply and replyLength are checked here; *replyLength is passed to SendCmdDirectly
        // by reference.
        requireArguments(reply, replyLength);
        module.SendCmdDirectly(command, payload, length, reply, *replyLength);
    });
}

std::int32_t VORNA_SendCmdByGateway(std::int32_t handle, const std::uint8_t* mac6, const std::uint8_t* frame,
                                    std::uint16_t length, std::uint8_t* reply, std::uint16_t* replyLength)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        // mac6 is copied into a MacAddress first. VORNA_MAX_PAYLOAD is passed as the room in
        // reply, and this function itself stores the count returned by SendByGateway into
        // *replyLength, narrowed to 16 bits.
        requireArguments(mac6, reply, replyLength);
        MacAddress mac;
        std::copy_n(mac6, mac.size(), mac.begin());
        *replyLength =
            static_cast<std::uint16_t>(module.Rtu().SendByGateway(mac, frame, length, reply, VORNA_MAX_PAYLOAD));
    });
}

// ---- File transfer ----

std::int32_t VORNA_GetFileInfo(std::int32_t handle, const char* local, const char* remote, std::uint8_t fileType,
                               std::uint16_t* state)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        RequireArgument(state);
        // No callback is given, so the comparison makes no progress reports; its outcome reaches
        // the caller through state by reference.
        CFileTransfer(module, nullptr)
            .CompareFile(localPath(local), TransferTarget{remoteName(remote), fileType}, *state);
    });
}

std::int32_t VORNA_DownloadFile(std::int32_t handle, const char* local, const char* remote, std::uint8_t fileType,
                                TransferProgressCallback callback)
{
    return download(handle, local, remote, fileType, callback);
}

std::int32_t VORNA_DownloadFile_Ex(std::int32_t handle, const char* local, const char* remote, std::uint8_t fileType,
                                   TransferProgressCallback callback)
{
    return download(handle, local, remote, fileType, callback);
}

std::int32_t VORNA_DownloadFileBounded(std::int32_t handle, const char* local, const char* remote,
                                       std::uint8_t fileType, std::uint32_t maxSize, TransferProgressCallback callback)
{
    return download(handle, local, remote, fileType, callback, maxSize);
}

std::int32_t VORNA_DownloadFile_Retrieve_Log(std::int32_t handle, const char* local, const char* remote,
                                             std::uint8_t fileType, std::uint32_t chunkSize, std::uint32_t* firstValue,
                                             std::uint32_t* secondValue, TransferProgressCallback callback)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        // Both outputs are checked before any traffic and are filled from a zeroed pair only after
        // DownloadLog returns. chunkSize is narrowed to 16 bits, so 70000 reaches DownloadLog as
        // 4464.
        requireArguments(firstValue, secondValue);
        std::array<std::uint32_t, 2> values{};
        CFileTransfer(module, callback)
            .DownloadLog(localPath(local), TransferTarget{remoteName(remote), fileType},
                         static_cast<std::uint16_t>(chunkSize), values);
        *firstValue = values[0];
        *secondValue = values[1];
    });
}

std::int32_t VORNA_UploadFile(std::int32_t handle, const char* local, const char* remote, std::uint8_t fileType,
                              TransferProgressCallback callback)
{
    return upload(handle, local, remote, fileType, callback, false);
}

std::int32_t VORNA_UploadFile_Ex(std::int32_t handle, const char* local, const char* remote, std::uint8_t fileType,
                                 TransferProgressCallback callback)
{
    return upload(handle, local, remote, fileType, callback, false);
}

std::int32_t VORNA_UploadFile_ulTEK_Ex(std::int32_t handle, const char* local, const char* remote,
                                       std::uint8_t fileType, TransferProgressCallback callback)
{
    return upload(handle, local, remote, fileType, callback, true);
}

std::int32_t VORNA_GetUploadedBytes(std::int32_t handle, std::uint64_t* bytes)
{
    return onConnection(handle, [&](CModuleRTU& module) {
        // The counter is kept on the connection's module, so it refers to uploads made through
        // this handle.
        RequireArgument(bytes);
        *bytes = module.UploadedBytes();
    });
}

// ---- MD5 ----

std::int32_t VORNA_MD5Gen(const std::uint8_t* data, std::uint32_t length, std::uint8_t* digest16)
{
    return guarded([&] {
        // digest16 is checked first; data may be null only when length is 0, which gives the MD5
        // of the empty message.
        RequireArgument(digest16);
        if (length > 0)
            RequireArgument(data);
        copyDigest(CMD5::Of(data, length), digest16);
    });
}

std::int32_t VORNA_MD5Gen_4_ulTEK_Init(Md5Context* context)
{
    // The four-call form keeps all its state in the caller's context and counter, so separate
    // contexts can be hashed side by side. The calls go Init, then Set_Len, then Update as often
    // as needed, then Final.
    return guarded([&] {
        RequireArgument(context);
        CMD5::Init(*context);
    });
}

std::int32_t VORNA_MD5Gen_4_ulTEK_Set_Len(Md5Context* context, std::uint32_t* counter, std::uint32_t totalLength)
{
    return guarded([&] {
        requireArguments(context, counter);
        CMD5::SetLength(*context, *counter, totalLength);
    });
}

std::int32_t VORNA_MD5Gen_4_ulTEK_Update(Md5Context* context, std::uint32_t* counter, const std::uint8_t* data,
                                         std::uint32_t length)
{
    return guarded([&] {
        requireArguments(context, counter);
        // Same null rule as VORNA_MD5Gen: data is needed only for a non-zero length; counter is
        // passed on by reference.
        if (length > 0)
            RequireArgument(data);
        CMD5::Update(*context, *counter, data, length);
    });
}

std::int32_t VORNA_MD5Gen_4_ulTEK_Final(Md5Context* context, std::uint8_t* digest16)
{
    return guarded([&] {
        requireArguments(context, digest16);
        // The digest returned by CMD5::Final is copied out through copyDigest.
        copyDigest(CMD5::Final(*context), digest16);
    });
}

// ---- Interfaces ----

std::int32_t VORNA_ListIF(std::uint16_t* count)
{
    return guarded([&] {
        // The interface tables are read afresh on each call, so the count can differ from what a
        // later VORNA_GetIFInfoEx reads if interfaces change in between.
        RequireArgument(count);
        *count = CIPHelp::CountInterfaces(CIPHelp::ReadSystemTables());
    });
}

std::int32_t VORNA_GetIFInfoEx(std::uint16_t count, InterfaceRecord* records)
{
    // A zero count returns before any check, so records may then be null.
    if (count == 0)
        return VORNA_RESULT_OK;
    return guarded([&] {
        RequireArgument(records);
        // All count records are zeroed first and the found ones are copied over the front, so any
        // slots beyond them stay zeroed: count 4 with 2 found leaves records 2 and 3 empty.
        std::fill_n(records, count, InterfaceRecord{});
        const std::vector<InterfaceRecord> found = CIPHelp::Records(CIPHelp::ReadSystemTables(), count);
        std::copy(found.begin(), found.end(), records);
    });
}

std::int32_t VORNA_SelectIFEx(std::uint16_t count, const InterfaceRecord* records, std::uint32_t interfaceIndex)
{
    // Argument checks are left to CIPHelp::Select; whatever it raises becomes the result.
    return guarded([&] { CIPHelp::Select(count, records, interfaceIndex); });
}

} // extern "C"
