#include "CToolBaseDlg.h"

#include "CCalibrationDlg.h"
#include "CDataCenter.h"
#include "CDeviceInfoReader.h"
#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CMessageDlg.h"
#include "CModifyPasswordDlg.h"
#include "CTimeSyncDlg.h"
#include "CUpdateDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoFetch.h"
#include "DeviceInfoTexts.h"
#include "DeviceResultTexts.h"
#include "ILogLineSink.h"
#include "KeyboardNavigation.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "OutsideWord.h"
#include "ParsedCopy.h"
#include "PrivateTempFolder.h"
#include "PrivateUpload.h"
#include "ResultCodes.h"
#include "TextFormat.h"
#include "ValidationReport.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

// A success told in plain words in its box, while the log keeps the library call's result.
constexpr unsigned kStringPasswordChanged = 9170; // user name

constexpr int kPageWidth = 520;
constexpr int kPageHeight = 260;
constexpr int kNoticeHeight = 40;
constexpr int kIecNameOffset = 2; // the resource number's two bytes come first
constexpr int kIecColumnExtra = 150;
// A question whose Yes starts an operation on the controller: No is the default.
constexpr unsigned kOperationQuestionFlags = MB_YESNO | MB_TOPMOST | MB_DEFBUTTON2;

enum class PageKind { None, File, Info, TimeSync, Firmware, Calibration, Password };

struct CommandLayout {
    int command;
    unsigned title;
    unsigned okText; // 0: keep "OK"
    PageKind page;
};

constexpr CommandLayout kLayouts[] = {
    {kCmdSendConfiguration, kStringTitleSendConfiguration, 0, PageKind::File},
    {kCmdSendFileForProcessing, kStringTitleProcessFile, 0, PageKind::File},
    {kCmdReadConfiguration, kStringTitleReadConfiguration, 0, PageKind::File},
    {kCmdDeviceInformation, kStringTitleDeviceInformation, kStringOkGet, PageKind::Info},
    {kCmdIecResources, kStringIecResources, kStringOkGet, PageKind::Info},
    {kCmdLogSettings, kStringTitleLogSettings, kStringOkSend, PageKind::Info},
    {kCmdTimeSync, kStringTitleTimeSync, 0, PageKind::TimeSync},
    {kCmdRestart, kStringTitleRestart, 0, PageKind::None},
    {kCmdReset, kStringTitleReset, 0, PageKind::None},
    {kCmdWarmReset, kStringTitleWarmReset, 0, PageKind::None},
    {kCmdIecReset, kStringTitleIecReset, 0, PageKind::None},
    {kCmdDiagnosticConsole, kStringTitleConsole, 0, PageKind::None},
    {kCmdModuleFirmware, kStringTitleModuleFirmware, 0, PageKind::Firmware},
    {kCmdCalibration, kStringTitleCalibration, kStringOkCalibrate, PageKind::Calibration},
    {kCmdChangePassword, kStringTitleChangePassword, 0, PageKind::Password},
};

const CommandLayout* findLayout(int command)
{
    for (const CommandLayout& layout : kLayouts)
        if (layout.command == command)
            return &layout;
    return nullptr;
}

QString nameText(const std::uint8_t* bytes, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(bytes);
    return QString::fromUtf8(text, static_cast<qsizetype>(qstrnlen(text, static_cast<unsigned>(size))));
}

// "Number:%s, State:%s, Name:%s, PID:%s" per resource of the two replies (same count).
QStringList iecResourceLines(const IECResourceInfo& states, const IECResourceNameList& names)
{
    QStringList lines;
    const int count = std::min<int>(states.count, VORNA_LIST_LIMIT);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = states.entries[i];
        const std::uint8_t* named = names.entries[i].text;
        QString state;
        GetDeviceErrorText(state, static_cast<int>(qFromLittleEndian<std::uint32_t>(entry)));
        // One fill: a marker in the controller's name stays text and takes no other field's place.
        lines.append(
            QStringLiteral("Number:%1, State:%2, Name:%3, PID:%4")
                .arg(QString::number(qFromLittleEndian<std::uint16_t>(named)), state,
                     IsolatedWord(nameText(named + kIecNameOffset, sizeof(names.entries[i].text) - kIecNameOffset)),
                     QString::number(qFromLittleEndian<std::uint32_t>(entry + 4))));
    }
    if (lines.isEmpty())
        lines.append(LoadLangString(kStringNoIecResource));
    return lines;
}

std::vector<IecResourceState> iecStates(const IECResourceInfo& states)
{
    std::vector<IecResourceState> out;
    for (int i = 0; i < std::min<int>(states.count, VORNA_LIST_LIMIT); ++i)
        out.push_back({qFromLittleEndian<std::uint32_t>(states.entries[i]),
                       qFromLittleEndian<std::uint32_t>(states.entries[i] + 4)});
    return out;
}

} // namespace

CToolBaseDlg::CToolBaseDlg(CDataCenter& model, ILogLineSink* log, int commandId, const QString& extraText,
                           ToolDialogHooks hooks, QWidget* parent)
    : CDialogBase(kTemplateToolBase, parent), model_(model), log_(log), commandId_(commandId), extraText_(extraText),
      hooks_(std::move(hooks)), reader_(std::make_unique<CDeviceInfoReader>())
{
    if (!hooks_.confirmSend)
        hooks_.confirmSend = [] {
            return ShowMessageBox(LoadLangString(kStringSendQuestion), QString(), kOperationQuestionFlags) == IDYES;
        };
    if (!hooks_.confirmLayout)
        hooks_.confirmLayout = [](const std::vector<SlotConfigEntry>&) { return true; };
    if (!hooks_.checkDeviceStatus)
        hooks_.checkDeviceStatus = VORNA_CheckDeviceStatus;
    // A stop ends the worker's wait on the controller at once, not at the request's time-out.
    worker_.SetCancelHook([this] {
        if (const int handle = workerHandle_)
            VORNA_CancelRequest(handle);
    });
    fetchWorker_.SetCancelHook([this] {
        if (connection_ && connection_->handle() != 0)
            VORNA_CancelRequest(connection_->handle());
    });
}

CToolBaseDlg::~CToolBaseDlg()
{
    StopWorker();
}

const CToolBaseDlg::Operation* CToolBaseDlg::FindOperation(int commandId)
{
    // The information file, the copy to send and the file read all live in the private folder.
    static const Operation kOperations[] = {
        {kCmdSendConfiguration, &CToolBaseDlg::SendConfiguration, true},
        {kCmdDeviceInformation, &CToolBaseDlg::ReadDeviceInformation, true},
        {kCmdTimeSync, &CToolBaseDlg::SetDeviceClock, false},
        {kCmdRestart, &CToolBaseDlg::RestartDevice, false},
        {kCmdReset, &CToolBaseDlg::ResetDevice, false},
        {kCmdModuleFirmware, &CToolBaseDlg::UpdateModuleFirmware, true},
        {kCmdSendFileForProcessing, &CToolBaseDlg::SendFileForProcessing, true},
        {kCmdReadConfiguration, &CToolBaseDlg::ReadConfiguration, true},
        {kCmdWarmReset, &CToolBaseDlg::WarmReset, false},
        {kCmdCalibration, &CToolBaseDlg::Calibrate, true},
        {kCmdChangePassword, &CToolBaseDlg::ChangePassword, false},
        {kCmdIecReset, &CToolBaseDlg::ResetIecRuntime, false},
        {kCmdIecResources, &CToolBaseDlg::ReadIecResources, false},
        {kCmdLogSettings, &CToolBaseDlg::LogSettings, false},
        {kCmdDiagnosticConsole, &CToolBaseDlg::OpenDiagnosticConsole, false},
    };
    for (const Operation& operation : kOperations)
        if (operation.commandId == commandId)
            return &operation;
    return nullptr;
}

bool CToolBaseDlg::OnInitDialog()
{
    transferRunning_ = false;
    readSettings_ = false;
    auto* box = item<QComboBox>(kComboDeviceAddress);
    if (box)
        box->setEditable(true);
    connection_ = std::make_unique<CDeviceConnection>(box, model_, log_, hooks_.connection);
    connection_->SetCallRunner([this](const std::function<int(int)>& call) { return CallDevice(call); });
    CreateMessagePanel();
    CreatePage();
    connection_->FillDeviceAddressBox(LoadDeviceHistory());
    if (box && !hooks_.lastDeviceAddress.isEmpty())
        box->setEditText(hooks_.lastDeviceAddress);

    onClicked(kButtonSearchDevices, [this] {
        if (!operationRunning_)
            connection_->SearchDevices();
    });
    onClicked(kButtonReadSettings, [this] { OnReadSettings(); });
    onClicked(kButtonGetInformation, [this] { OnBnClickedButtonGet(); });
    if (box)
        connect(box, qOverload<int>(&QComboBox::activated), this, [this] { OnSelchangeDeviceAddress(); });
    // The pages came after OK and Cancel: Tab takes their fields first.
    OrderTabChainByLayout(*this);
    // The template's size is only a start: the dialog takes the size of what it holds.
    ensurePolished();
    resize(sizeHint());
    return true;
}

void CToolBaseDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    // Change Password opens at its first field left to fill: the device's address comes first.
    auto* box = item<QComboBox>(kComboDeviceAddress);
    if (password_ && box && box->currentText().trimmed().isEmpty())
        box->setFocus();
}

void CToolBaseDlg::OnSelchangeDeviceAddress()
{
    if (operationRunning_)
        return;
    connection_->OnSelchangeDeviceAddress();
    if (infoPage_ && (commandId_ == kCmdIecResources || commandId_ == kCmdLogSettings))
        infoPage_->SetLines({});
    if (commandId_ == kCmdLogSettings) {
        enableItem(IDOK, false);
        logRead_.clear();
    }
    OnBnClickedButtonGet();
}

void CToolBaseDlg::OnBnClickedButtonGet()
{
    if (commandId_ == kCmdModuleFirmware || commandId_ == kCmdCalibration)
        RunExclusive([this] {
            if (!HasPrivateFolderOrRefuse())
                return;
            FetchInformationForPanel(*connection_, commandId_, firmware_, calibration_, log_,
                                     [this](int handle) { return FetchInformationOnWorker(handle); });
        });
}

void CToolBaseDlg::OnEnterInField(QKeyEvent* event)
{
    event->accept(); // never the default button
    OnEnterKey();
}

void CToolBaseDlg::OnEnterKey()
{
    if (!operationRunning_ && connection_->CheckIPAddress())
        OnBnClickedButtonGet();
}

void CToolBaseDlg::CreateMessagePanel()
{
    notice_ = PlacePage<CMessageDlg>(kPageWidth, kNoticeHeight);
    // Without words of its own it takes no row: an empty one would stand above the page.
    notice_->setVisible(CMessageDlg::NoticeStringId(commandId_) != 0);
}

template <class Page>
Page* CToolBaseDlg::PlacePage(int width, int height)
{
    auto* page = new Page(commandId_, width, height, this);
    page->CreateInPlace({0, 0});
    if (auto* area = control(kGroupPageArea)) {
        if (!area->layout())
            new QVBoxLayout(area);
        area->layout()->addWidget(page);
    }
    return page;
}

template <class Page>
Page* CToolBaseDlg::PlaceValuesPage(int width, int height)
{
    Page* page = PlacePage<Page>(width, height);
    page->setWindowTitle(windowTitle()); // its question names the window it stands in
    valuesPage_ = page;
    return page;
}

void CToolBaseDlg::CreatePage()
{
    const CommandLayout* layout = findLayout(commandId_);
    showItem(kButtonReadSettings, commandId_ == kCmdLogSettings);
    // Only the module firmware and the calibration fetch information on their own: elsewhere the
    // button would do nothing, so it is not offered (and Tab passes it by).
    showItem(kButtonGetInformation, commandId_ == kCmdModuleFirmware || commandId_ == kCmdCalibration);
    if (!layout)
        return;
    setWindowTitle(LoadLangString(layout->title));
    if (layout->okText != 0)
        setItemText(IDOK, LoadLangString(layout->okText));
    switch (layout->page) {
    case PageKind::File:
        filePage_ = PlaceValuesPage<CUpdateDlg>(kPageWidth, kPageHeight / 3);
        filePage_->SetPath(extraText_);
        break;
    case PageKind::Info:
        infoPage_ = PlaceValuesPage<CGetDeviceInfoDlg>(kPageWidth, kPageHeight);
        if (commandId_ == kCmdLogSettings)
            enableItem(IDOK, false);
        break;
    case PageKind::TimeSync:
        timeSync_ = PlaceValuesPage<CTimeSyncDlg>(kPageWidth, kPageHeight / 2);
        break;
    case PageKind::Firmware:
        firmware_ = PlaceValuesPage<CFwrUpdateDlg>(kPageWidth, kPageHeight);
        break;
    case PageKind::Calibration:
        calibration_ = PlaceValuesPage<CCalibrationDlg>(kPageWidth, kPageHeight);
        break;
    case PageKind::Password:
        password_ = PlaceValuesPage<CModifyPasswordDlg>(kPageWidth, kPageHeight / 2);
        break;
    case PageKind::None:
        showItem(kGroupPageArea, CMessageDlg::NoticeStringId(commandId_) != 0); // the notice alone
        break;
    }
}

std::vector<SlotConfigEntry> CToolBaseDlg::DeviceLayout() const
{
    return reader_->DeviceLayout();
}

void CToolBaseDlg::OnOK()
{
    RunToolFunction();
}

void CToolBaseDlg::OnReadSettings()
{
    if (operationRunning_)
        return;
    readSettings_ = true;
    RunToolFunction();
}

void CToolBaseDlg::OnCancel()
{
    if (operationRunning_) {
        // The operation under way is stopped and closes its connection; the dialog goes after it.
        cancelAfterOperation_ = true;
        worker_.RequestCancel();
        fetchWorker_.RequestCancel();
        StopTicker();
        return;
    }
    StopWorker();
    if (connection_)
        connection_->OnCloseTool();
    EndDialog(IDCANCEL);
}

void CToolBaseDlg::reject()
{
    // A running operation is stopped as Cancel stops it, asking nothing more.
    if (operationRunning_ || !valuesPage_) {
        OnCancel();
        return;
    }
    valuesPage_->typedValues().Dismiss([this] { TakeValuesAndClose(); }, [this] { OnCancel(); });
}

void CToolBaseDlg::TakeValuesAndClose()
{
    RunToolFunction();
    if (isVisible() && !valuesPage_->typedValues().IsPending()) // not closed by a Cancel meanwhile
        OnCancel();
}

QString CToolBaseDlg::ResultText(const QString& caption, int code) const
{
    if (code == kResultLimitReached)
        return FormatLangString(kStringLimitReached, caption);
    QString text;
    GetReturnCodeText(text, code, caption);
    return text;
}

QString CToolBaseDlg::ResultText(unsigned caption, int code) const
{
    return ResultText(LoadLangString(caption), code);
}

void CToolBaseDlg::Log(const QString& text) const
{
    if (log_)
        log_->AddLogLine(text);
}

void CToolBaseDlg::Report(unsigned caption, int code, bool box)
{
    const QString text = ResultText(caption, code);
    Log(text);
    if (box && code != VORNA_RESULT_CANCELLED)
        HoldBox(text, MB_OK | (code == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
}

void CToolBaseDlg::ShowFailure(unsigned caption, int code)
{
    if (code != VORNA_RESULT_CANCELLED)
        HoldBox(ResultText(caption, code), MB_OK | MB_ICONERROR);
}

void CToolBaseDlg::HoldBox(const QString& text, unsigned flags)
{
    HoldFieldRefusal(text, nullptr, flags);
}

void CToolBaseDlg::HoldFieldRefusal(const QString& text, QWidget* field, unsigned flags)
{
    heldResults_.push_back([text, flags, field = QPointer<QWidget>(field)] { ShowFieldRefusal(text, field, flags); });
}

QWidget* CToolBaseDlg::FileField() const
{
    if (filePage_)
        return filePage_->control(kEditFilePath);
    return firmware_ ? firmware_->control(kEditFilePath) : nullptr;
}

int CToolBaseDlg::CallDevice(const std::function<int(int handle)>& call)
{
    if (cancelAfterOperation_)
        return VORNA_RESULT_CANCELLED;
    int result = VORNA_RESULT_CANCELLED;
    const int handle = connection_->handle();
    WaitCursor wait;
    fetchWorker_.Start([&result, &call, handle] { result = call(handle); });
    fetchWorker_.Join();
    return result;
}

bool CToolBaseDlg::Confirm(unsigned question) const
{
    return ShowMessageBox(LoadLangString(question), QString(), kOperationQuestionFlags) == IDYES;
}

void CToolBaseDlg::RunToolFunction()
{
    RunExclusive([this] { RunOperation(); });
}

void CToolBaseDlg::RunExclusive(const std::function<void()>& work)
{
    if (operationRunning_)
        return;
    operationRunning_ = true;
    cancelAfterOperation_ = false;
    work();
    operationRunning_ = false;
    if (cancelAfterOperation_) {
        cancelAfterOperation_ = false;
        OnCancel();
    }
}

bool CToolBaseDlg::HasPrivateFolderOrRefuse() const
{
    QString error;
    if (RunPrivateFolder(error))
        return true;
    const QString text = LoadLangString(kStringNoPrivateFolder).arg(error);
    Log(text);
    ShowMessageBox(text, MB_OK | MB_ICONERROR);
    return false;
}

void CToolBaseDlg::RunOperation()
{
    transferRunning_ = false;
    const Operation* operation = FindOperation(commandId_);
    // Without the folder its files live in, the operation is refused before anything is asked.
    if (operation && operation->needsPrivateFolder && !HasPrivateFolderOrRefuse()) {
        readSettings_ = false;
        return;
    }
    // A file not chosen is refused before the controller is asked for anything.
    if (filePage_ && filePage_->ChosenPath().isEmpty()) {
        ShowFieldRefusal(LoadLangString(kStringNoFileChosen), FileField(), MB_OK | MB_ICONWARNING);
        readSettings_ = false;
        return;
    }
    // A bad address is refused before the question, which would otherwise be asked in vain.
    if (commandId_ == kCmdSendConfiguration && (!connection_->CheckAddressOrReport() || !hooks_.confirmSend())) {
        readSettings_ = false;
        return;
    }
    // A clock the controller cannot take, or an account its rules refuse, is refused before
    // anything is sent.
    if (timeSync_ && !timeSync_->TimeToSendOrRefuse())
        return;
    if (password_ && !password_->CheckInput())
        return;
    // A file the read may not replace is refused, or asked about, before the controller is asked.
    if (commandId_ == kCmdReadConfiguration && filePage_ && !MayReadInto(filePage_->ChosenPath()))
        return;
    // A firmware file that was refused, or typed and not yet loaded, is taken before the connect.
    if (firmware_ && (!firmware_->TakeTypedFileOrRefuse() || !HasFirmwareChoiceOrRefuse(false)))
        return;
    connection_->SaveHistory();
    localPath_.clear();
    ForgetDeviceInformation();
    StartCopyToSend();
    if (!connection_->OnBnClickedButtonToolConnectdevice()) {
        DropCopyToSend();
        connection_->Disconnect();
        readSettings_ = false;
        return;
    }
    pendingMessage_.clear();
    pageTaken_ = false;
    // An operation answers false when it ends without closing (it has reported why).
    if (!operation || (this->*operation->run)()) {
        CommonEnd();
    } else {
        StopWorker();
        readSettings_ = false;
        connection_->Disconnect(); // no box waits with the controller held
        ShowHeldResults();
    }
    DropCopyToSend();
    // The worker has ended: what the page shows now is what the controller (or the file) has.
    if (pageTaken_ && valuesPage_)
        valuesPage_->typedValues().Shown();
}

void CToolBaseDlg::StopWorker()
{
    worker_.RequestCancel();
    JoinWorker();
}

void CToolBaseDlg::JoinWorker()
{
    noMoreWindows_ = true; // a worker waiting for a progress window goes on without one
    worker_.Join();
    if (!workerHoldsHandle_)
        return;
    // The firmware update reconnects on the worker: its handle (0 when it closed) is the one to close.
    if (connection_)
        connection_->AdoptHandle(workerHandle_);
    workerHandle_ = 0;
    workerHoldsHandle_ = false;
}

void CToolBaseDlg::ShowHeldResults()
{
    // Taken first: a result shown may let events run that hold another.
    const std::vector<std::function<void()>> held = std::exchange(heldResults_, {});
    for (const std::function<void()>& show : held)
        show();
}

void CToolBaseDlg::CommonEnd()
{
    JoinWorker(); // the worker finishes its report; it never touches the closed connection
    fetchWorker_.Join(); // a sent copy's removal is over
    readSettings_ = false;
    connection_->CloseConnection();
    ShowHeldResults();
    if (!pendingMessage_.isEmpty())
        ShowMessageBox(pendingMessage_, MB_OK | MB_ICONWARNING);
}

int CToolBaseDlg::FetchInformation(QString& path)
{
    const DeviceInfoFetchResult fetch = FetchInformationOnWorker(connection_->handle());
    path = fetch.path;
    if (fetch.result != 0 && fetch.result != VORNA_RESULT_CANCELLED)
        HoldBox(fetch.boxText, MB_OK | MB_ICONERROR);
    return fetch.result;
}

// ---- the short operations ----

bool CToolBaseDlg::RestartDevice()
{
    Report(kStringLabelRestart, CallDevice(VORNA_Restart), true);
    return true;
}

bool CToolBaseDlg::ResetDevice()
{
    if (Confirm(kStringResetQuestion))
        Report(kStringLabelReset, CallDevice(VORNA_Reset), true);
    return true;
}

bool CToolBaseDlg::WarmReset()
{
    Report(kStringLabelWarmReset, CallDevice(VORNA_WarmReset), true);
    return true;
}

bool CToolBaseDlg::ResetIecRuntime()
{
    if (Confirm(kStringIecResetQuestion))
        Report(kStringLabelIecReset, CallDevice(VORNA_IECReset), true);
    return true;
}

bool CToolBaseDlg::SetDeviceClock()
{
    if (!timeSync_)
        return true;
    // Checked before the connect too: a refusal now comes from a field changed during it.
    CTimeSyncDlg::TimeRefusal refusal;
    const std::optional<VornaSystemTime> time = timeSync_->TimeToSend(refusal);
    if (!time) {
        HoldFieldRefusal(refusal.text, refusal.field, MB_OK | MB_ICONERROR);
        return true;
    }
    const int result = CallDevice([&time](int handle) { return VORNA_TimeSync(handle, *time); });
    pageTaken_ = result == 0;
    Report(kStringLabelTimeSync, result, true);
    return true;
}

bool CToolBaseDlg::ReadDeviceInformation()
{
    QString path;
    if (FetchInformation(path) != 0)
        return true;
    QStringList lines;
    if (reader_->LoadDeviceInfoFile(&lines, path) != 0) {
        pendingMessage_ = reader_->FailureText();
    } else if (infoPage_) {
        infoPage_->SetLines(lines);
        infoPage_->SetInfoFilePath(path);
        // The download's own line comes before the file is read: this one tells that the list came.
        Log(FormatLangString(kStringDeviceInformationListed, static_cast<int>(lines.size())));
    }
    return true;
}

// A Get starts from an empty page: what one that fails (at the connect included) leaves is
// nothing, never the module list and file of the controller before under the new address.
void CToolBaseDlg::ForgetDeviceInformation()
{
    if (commandId_ != kCmdDeviceInformation || !infoPage_)
        return;
    infoPage_->SetLines({});
    infoPage_->SetInfoFilePath({});
}

bool CToolBaseDlg::Calibrate()
{
    if (!calibration_)
        return true;
    // The choice is taken before the fetched file fills the page again, which resets it.
    const int module = calibration_->SelectedModule();
    const int channel = calibration_->SelectedChannel();
    const CalibrationModule chosen = calibration_->ModuleIn(module);
    QString path;
    if (FetchInformation(path) != 0)
        return true;
    if (const QString refusal = calibration_->FillFromFile(path); !refusal.isEmpty()) {
        HoldBox(refusal, MB_OK | MB_ICONWARNING);
        return true;
    }
    // The refreshed page offers the module choice afresh, its channels once a module is chosen: a
    // choice refused starts there.
    QWidget* moduleChoice = calibration_->control(kComboCalibrationModule);
    if (module < 0 || channel < 0) {
        HoldFieldRefusal(LoadLangString(kStringNoCalibrationChoice), moduleChoice, MB_OK | MB_ICONWARNING);
        return true;
    }
    // The controller's modules may have changed since the choice was offered: the slot must still
    // take calibration on the channel and hold the very module chosen, not another of the kind.
    if (!calibration_->TakesCalibration(module, channel)) {
        HoldFieldRefusal(FormatLangString(kStringCalibrationModulesChanged, module, channel), moduleChoice,
                         MB_OK | MB_ICONWARNING);
        return true;
    }
    if (const CalibrationModule now = calibration_->ModuleIn(module); now != chosen) {
        HoldFieldRefusal(FormatLangString(kStringCalibrationModuleSwapped, module, CalibrationModuleText(now),
                                          CalibrationModuleText(chosen)),
                         moduleChoice, MB_OK | MB_ICONWARNING);
        return true;
    }
    calibration_->Select(module, channel);
    const int result = CallDevice([module, channel](int handle) {
        return VORNA_Calibration(handle, static_cast<std::uint8_t>(module), static_cast<std::uint8_t>(channel));
    });
    pageTaken_ = result == 0;
    Report(kStringLabelCalibration, result, true);
    return true;
}

bool CToolBaseDlg::ChangePassword()
{
    if (!password_)
        return true;
    const QByteArray user = password_->UserName().toUtf8();
    const QByteArray newPassword = password_->NewPassword().toUtf8();
    std::uint16_t result = 0;
    const int changed = CallDevice([&](int handle) {
        return VORNA_SetUserNamePwd(handle, VORNA_LOGIN_MODE_SCRAMBLED, static_cast<std::uint8_t>(user.size()),
                                    static_cast<std::uint8_t>(newPassword.size()), user.constData(),
                                    newPassword.constData(), &result);
    });
    pageTaken_ = changed == 0;
    if (changed != 0) {
        Report(kStringLabelSetPassword, changed, true);
        return true;
    }
    connection_->PasswordChanged(password_->UserName(), password_->NewPassword());
    Log(ResultText(kStringLabelSetPassword, changed));
    HoldBox(FormatLangString(kStringPasswordChanged, password_->UserName()), MB_OK | MB_ICONINFORMATION);
    return true;
}

bool CToolBaseDlg::ReadIecResources()
{
    CListCtrlEx* list = infoPage_ ? infoPage_->list() : nullptr;
    if (infoPage_)
        infoPage_->SetLines({});
    IECResourceInfo states{};
    IECResourceNameList names{};
    int first = 0;
    {
        WaitCursor wait; // the log line still belongs to the wait; boxes come after it
        first = CallDevice([&states](int handle) { return VORNA_IECGetInfo(handle, &states); });
        Log(ResultText(kStringLabelIecInfo, first));
    }
    const int second = CallDevice([&names](int handle) { return VORNA_IECGetInfoByIXL(handle, &names); });
    if (first != 0) {
        ShowFailure(kStringLabelIecInfo, first);
        return true;
    }
    if (second == VORNA_RESULT_CANCELLED)
        return true;
    QStringList lines;
    if (second == 0) {
        if (states.count != names.count) {
            HoldBox(LoadLangString(kStringIecListsDiffer), MB_OK | MB_ICONWARNING);
            return true;
        }
        lines = iecResourceLines(states, names);
        if (list)
            list->setColumnWidth(0, list->width() + kIecColumnExtra);
    } else if (states.status != 0) {
        ShowFailure(kStringLabelIecInfo, states.status);
        return true;
    } else {
        lines = FormatIecResourceLines(iecStates(states));
    }
    if (infoPage_)
        infoPage_->SetLines(lines);
    return true;
}
