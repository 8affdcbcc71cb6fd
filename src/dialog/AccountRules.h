#pragma once
// The rules for a controller account's user name and password, and the check of a typed device
// address. Complaints are collected into one text; the password itself never appears in one.

#include <QString>

#include <optional>

class DialogControls;

inline constexpr int kUserNameMaxLength = 29;
inline constexpr int kPasswordMaxLength = 64;

// One line per failed rule, the fields left empty named in one sentence; empty when every rule
// passes. Without
// a confirmation the rule that the two passwords match is left out (the login box).
QString CollectAccountComplaints(const QString& userName, const QString& password,
                                 const std::optional<QString>& confirmation);

// The control of the first field the complaints name (kEditUserName, kEditPassword or
// kEditPasswordConfirmation); 0 when every rule passes.
int FirstRefusedAccountField(const QString& userName, const QString& password,
                             const std::optional<QString>& confirmation);

// The account fields of a dialog (kEditUserName, kEditPassword and, withConfirmation,
// kEditPasswordConfirmation) checked by those rules, every complaint in one box; after a refusal
// the focus is on the first field the box names. True when they pass.
bool CheckAccountFields(const DialogControls& dialog, bool withConfirmation);

// Four decimal parts 0..255 separated by dots; blanks around the text are ignored.
bool IsValidDeviceAddress(const QString& text);
