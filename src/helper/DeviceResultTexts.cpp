/*
 * Turns the numeric results of device operations into display text. It searches fixed tables of
 * codes and string ids and puts the text it finds into fixed English patterns, or the bare number
 * when no entry matches. It also holds the transfer status callback, which forwards progress and
 * asks the user, on the callback's thread, whether to resend a file the other side already has.
 * Last comes the save-as path for a device information file, which reads the source whole and
 * hands it to the whole-file save.
 */
#include "DeviceResultTexts.h"

#include "FileDialogService.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "RegularFile.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <optional>

namespace {

// Far beyond any device information file a controller gives.
constexpr qint64 kMaxDeviceInfoBytes = qint64(64) << 20;

constexpr ResultCodeText kReturnCodes[] = {
    {0x0000, 310},  {0x0001, 311},  {0x8000, 312},  {0x8001, 313},  {0x8002, 314},  {0x8003, 315},  {0x8004, 316},
    {0x8005, 317},  {0x8006, 318},  {0x8007, 773},  {0x8008, 721},  {0x8009, 722},  {0x800A, 723},  {0x800B, 724},
    {0x8010, 725},  {0x8011, 726},  {0x8012, 727},  {0x8013, 728},  {0x8014, 729},  {0x8020, 730},  {0x8021, 731},
    {0x07D1, 319},  {0x07D2, 320},  {0x07D3, 321},  {0x07D4, 322},  {0x07D5, 323},  {0x07D6, 324},  {0x07D7, 325},
    {0x0FA2, 326},  {0x1388, 525},  {0x1389, 526},  {0x138A, 527},  {0x138B, 528},  {0x0FA1, 529},  {0x8060, 9820},
    {0x8061, 9821}, {0x8062, 9822}, {0x8063, 9823}, {0x8064, 9824}, {0x8065, 9825}, {0x8066, 9826},
};

constexpr ResultCodeText kDeviceErrors[] = {
    {33, 830}, {34, 831},  {35, 832}, {36, 833},  {37, 834},  {38, 835},  {39, 836},  {40, 837}, {41, 855},
    {42, 856}, {101, 838}, {0, 838},  {102, 839}, {103, 840}, {104, 841}, {105, 842}, {1, 842},  {106, 843},
};

constexpr QStringView kReturnCodeErrorFormat = u"%s return %s.Error code is %d.";
constexpr QStringView kUnknownReturnCodeErrorFormat = u"%s return unknown value=%d.Error code is %d.";
constexpr QStringView kReturnCodeFormat = u"%s return %s";
constexpr QStringView kUnknownReturnCodeFormat = u"%s return unknown error code=%d";
constexpr QStringView kDeviceErrorFormat = u"%s";
constexpr QStringView kUnknownDeviceErrorFormat = u"return unknown error code=%d";

constexpr QStringView kDeviceInfoFilter = u"Device Info Files (*.xml)";

// The text of the first entry whose code equals the value, compared as 32-bit numbers.
std::optional<QString> lookUp(std::span<const ResultCodeText> table, int code)
{
    // A linear search in table order, so the first of two equal codes wins. The code is widened to
    // 32 bits, so -1 becomes 0xFFFFFFFF, and no value above 0xFFFF can wrap onto a 16-bit entry.
    for (const ResultCodeText& entry : table)
        if (static_cast<quint32>(code) == entry.code)
            return LoadLangString(entry.stringId);
    return std::nullopt;
}

// The chooser adds ".xml" to a name not ending in it and asks before replacing that file.
std::optional<QString> chooseTarget()
{
    const QString chosen = ChooseSaveFile(QString(), QString(), kDeviceInfoFilter.toString());
    // An empty name is how the chooser reports a cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

// Writes the whole source over the target; an existing target stays as it was when anything fails.
SaveResult copyReplacing(const QString& sourcePath, const QString& targetPath)
{
    RegularFile source(sourcePath);
    QByteArray content;
    // The source is read whole, up to kMaxDeviceInfoBytes, before the target is touched, so a read
    // failure leaves the target as it was and returns the source's refusal.
    if (!source.Open() || !source.ReadAll(kMaxDeviceInfoBytes, content)) {
        TraceLog("%s:%d cannot read %s: %s", __FILE__, __LINE__, qUtf8Printable(sourcePath),
                 qUtf8Printable(source.ErrorText()));
        return SaveResult::Refused(source.Refusal(), source.ErrorText());
    }
    return SaveWholeFile(targetPath, content);
}

} // namespace

std::span<const ResultCodeText> ReturnCodeTable()
{
    return kReturnCodes;
}

std::span<const ResultCodeText> DeviceErrorTable()
{
    return kDeviceErrors;
}

void GetReturnCodeErrorText(QString& out, int code, const QString& functionName, int errorCode)
{
    // For an unknown code the number itself takes the text's place in the pattern, so the caller
    // still sees which value came back.
    if (const std::optional<QString> text = lookUp(kReturnCodes, code))
        out = FormatText(kReturnCodeErrorFormat, {functionName, *text, errorCode});
    else
        out = FormatText(kUnknownReturnCodeErrorFormat, {functionName, code, errorCode});
}

void GetReturnCodeText(QString& out, int code, const QString& functionName)
{
    if (const std::optional<QString> text = lookUp(kReturnCodes, code))
        out = FormatText(kReturnCodeFormat, {functionName, *text});
    else
        out = FormatText(kUnknownReturnCodeFormat, {functionName, code});
}

void GetDeviceErrorText(QString& out, int code)
{
    if (const std::optional<QString> text = lookUp(kDeviceErrors, code))
        out = FormatText(kDeviceErrorFormat, {*text});
    else
        out = FormatText(kUnknownDeviceErrorFormat, {code});
}

const std::array<const char*, kDeviceResultCodeCount> DeviceResultTexts = {
    "Done.",
    "Invalid firmware file.",
    "Errod when upgrading CPU firmware.",
    "Error when upgrading module firmware.",
    "Invalid parameter for firmware upgrade.",
    "Not enough memory.",
    "Create thread error.",
    "Config net error.",
    "Config IO error.",
    "Config tag error.",
    "Config service error.",
    "Invalid configuration content.",
    "Start/Stop service error.",
    "Start/Stop tag framework error.",
    "Reset default error.",
    "Config function is not supported.",
};

QString GetDeviceResultText(int code)
{
    // Codes map onto the array by offset: 52 gives index 2, and 49 gives -1, which returns the
    // empty text.
    const int index = code - kFirstDeviceResultCode;
    if (index < 0 || index >= kDeviceResultCodeCount)
        return {};
    return QString::fromUtf8(DeviceResultTexts[static_cast<size_t>(index)]);
}

void TransferStatusCallback(quint8* status, int length)
{
    // Both bytes are read below and the first may be written, so a shorter record is traced and
    // ignored; a null record is traced as 0 bytes.
    if (status == nullptr || length < kTransferStatusLength) {
        TraceLog("%s:%d transfer status ignored: %d bytes", __FILE__, __LINE__, status == nullptr ? 0 : length);
        return;
    }
    const quint8 state = status[0];
    const quint8 percent = status[1];
    // Every record sends its progress first; for example, state 1 and percent 40 give 0x128 (296).
    SendProgressMessage(TransferProgressValue(state, percent));
    if (state != kTransferStateAlreadyComplete)
        return;
    // The answer overwrites the state byte in place; records with any other state are left
    // unchanged.
    status[0] = AskOverwriteSameFile();
}

quint8 AskOverwriteSameFile()
{
    const int answer =
        ShowMessageBox(QString::fromLatin1(kOverwriteSameFileQuestion), QString(), MB_OKCANCEL | MB_TOPMOST | MB_DEFBUTTON2);
    // Any answer but IDOK gives kTransferAnswerKeep.
    return answer == IDOK ? kTransferAnswerOverwrite : kTransferAnswerKeep;
}

DeviceInfoSaveResult SaveDeviceInfoFileAs(const QString& sourcePath, QString* refusal)
{
    const std::optional<QString> target = chooseTarget();
    if (!target)
        return DeviceInfoSaveResult::Cancelled;
    const SaveResult saved = copyReplacing(sourcePath, *target);
    if (saved)
        return DeviceInfoSaveResult::Saved;
    // A cancel returns earlier and leaves *refusal untouched; on failure the reason is stored only
    // when the caller passed somewhere to put it.
    if (refusal)
        *refusal = saved.Reason();
    return DeviceInfoSaveResult::Failed;
}
