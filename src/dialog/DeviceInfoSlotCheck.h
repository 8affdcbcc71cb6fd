#pragma once
// The slots of one device information file as they are read: each must give a slot number, and no
// two the same one, but for a power module, which stands beside the CPU in slot 0. The first slot
// that does not refuses the whole file, as what the program would send, flash or calibrate for such
// a controller would go to a module it cannot tell.

#include <QString>

#include <optional>
#include <set>
#include <utility>

class DeviceInfoSlotCheck {
public:
    // The slot's number; none for a value that is no slot number or a slot given already (the
    // first of these refuses the file).
    std::optional<int> Take(const QString& value, const QString& apid);
    bool Refused() const { return refusal_.has_value(); }
    // Why the file was refused; without a refusal, that it did not parse.
    QString RefusalText() const;

private:
    std::set<std::pair<int, bool>> seen_; // slot number, power module
    std::optional<QString> refusal_;
};
