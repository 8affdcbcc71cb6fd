#pragma once
// The recipient list editor of an alarm entry: address and contact-name pairs in a list, edited
// with Add, Modify and Delete, handed back as the entry's two joined texts and a display text.
// The e-mail and the phone editors (CMailEdit, CPhoneEdit) are this dialog with their own kind.
// The list is handed back on OK alone; leaving otherwise asks first (CListEditDlg). A recipient
// added is said to a screen reader.

#include "CListEditDlg.h"
#include "ControlId.h"
#include "RecipientList.h"

#include <QString>

class CListCtrlEx;
class ScreenReaderAnnouncer;

// What differs between the editors: template, controls, the address rule and the limit.
struct RecipientEditorKind {
    unsigned templateId = 0;
    ControlId list;
    ControlId addressEdit;
    ControlId nameEdit;
    ControlId addButton;
    ControlId modifyButton;
    ControlId deleteButton;
    ControlId okButton;
    unsigned addressColumnString = 0;
    bool (*isValidAddress)(const QString&) = nullptr;
    unsigned badAddressString = 0;
    int maxRecipients = 0;
    unsigned limitString = 0; // formatted with maxRecipients
};

class CRecipientEditDlg : public CListEditDlg {
    Q_OBJECT
public:
    CRecipientEditDlg(const RecipientEditorKind& kind, const QString& joinedAddresses, const QString& joinedNames,
                      QWidget* parent = nullptr);

    // After IDOK: the new joined addresses, joined names and display text.
    QString GetAddresses() const { return addresses_; }
    QString GetNames() const { return names_; }
    QString GetDisplayText() const { return displayText_; }
    const RecipientList& Recipients() const { return recipients_; }

    const RecipientEditorKind& Kind() const { return kind_; }

protected:
    bool OnInitDialog() override;
    void OnLeave(int result) override;

private:
    CListCtrlEx* list() const;
    void refill();
    void onSelectionChanged();
    void onAdd();
    void onModify();
    void onDelete();
    // The recipient the edits hold, added or put in place of the one selected alone; false after
    // the box that says why not.
    bool addTyped();
    bool modifyTyped();
    // The edits' address and name when both are acceptable; a message and false otherwise.
    bool readEdits(QString& address, QString& name);

    RecipientEditorKind kind_;
    RecipientList recipients_;
    const RecipientList opened_; // what the caller keeps unless OK hands the list back
    QString addresses_;
    QString names_;
    QString displayText_;
    ScreenReaderAnnouncer* announcer_;
};
