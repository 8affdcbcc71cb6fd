#pragma once
// The program's dialogs built on the dialog base, each made afresh by its maker, for the sweeps
// that open every one: the project and module dialogs and the menu's others, the tool dialog of
// every device command, the login box, the progress window and the dialogs the pages open.

#include <QString>

#include <functional>
#include <map>
#include <memory>

class CDataCenter;
class CDialogBase;
class CNewProjectDlg;
class ILogLineSink;

using DialogMaker = std::function<std::unique_ptr<CDialogBase>()>;

// By the name a test's report gives it. The model gets a Modbus master device for the dialog that
// edits one; newProject is the New Project dialog the CPU dialog belongs to.
std::map<QString, DialogMaker> EveryDialog(CDataCenter& model, ILogLineSink& log, CNewProjectDlg& newProject);
