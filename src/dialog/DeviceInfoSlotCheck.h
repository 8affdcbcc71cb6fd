#pragma once
// The slots of one device information file as they are read: each must give a slot number, and no
// two the same one. The first slot that does not refuses the whole file, as what the program would
// send or flash for such a controller would go to a module it cannot tell.

#include <QString>

#include <optional>
#include <set>

class DeviceInfoSlotCheck {
public:
    // The slot's number; none for a value that is no slot number or a slot given already (the
    // first of these refuses the file).
    std::optional<int> Take(const QString& value);
    bool Refused() const { return refusal_.has_value(); }
    // Why the file was refused; without a refusal, that it did not parse.
    QString RefusalText() const;

private:
    std::set<int> seen_;
    std::optional<QString> refusal_;
};
