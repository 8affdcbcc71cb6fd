/*
 * Reads RTD and thermocouple sensor types and offset limits from DefaultSettings sections through
 * ChannelRules, rounds offsets and converts whole degrees.
 */
#include "TemperatureSensorRules.h"

#include "TextConversion.h"

namespace TemperatureSensors {

namespace {
const QString kOffsetKey = QStringLiteral("Offset");
constexpr int kSensorFields = 3; // minimum, maximum, code; the kind may be absent
} // namespace

std::vector<SensorType> ReadSensorTypes(const QString& section, const QString& moduleName)
{
    std::vector<SensorType> types;
    for (const ChannelRules::RangeEntry& entry : ChannelRules::ReadRangeEntries(section, moduleName, kSensorFields))
        types.push_back({entry.Name, entry.Minimum, entry.Maximum, entry.Code, entry.Unit.trimmed()});
    return types;
}

std::optional<int> IndexOfCode(const std::vector<SensorType>& types, int code)
{
    for (size_t i = 0; i < types.size(); ++i)
        if (ParseLeadingInt(types[i].Code) == code)
            return int(i);
    return std::nullopt;
}

OffsetLimits ReadOffsetLimits(const QString& section)
{
    return ParseOffsetLimits(ChannelRules::ReadModelKeyed(section, kOffsetKey, QString()));
}

OffsetLimits ParseOffsetLimits(const QString& text)
{
    QStringList pieces = text.split(u',');
    // Worked through: "" gives 0, 0, 0; "5,-10" gives default 5, minimum -10 and, padded with the
    // first number, maximum 5.
    const QString first = pieces.first().trimmed().isEmpty() ? QStringLiteral("0") : pieces.first();
    while (pieces.size() < 3)
        pieces.append(first);
    pieces[0] = first;
    const auto number = [](const QString& piece) { return float(ParseLeadingDouble(piece.trimmed())); };
    return {number(pieces[0]), number(pieces[1]), number(pieces[2])};
}

float RoundTypedOffset(QStringView typed)
{
    return float(ParseRoundedDecimal(typed, kOffsetDecimals));
}

float RoundOffset(float offset)
{
    return RoundTypedOffset(FloatToString(offset));
}

int ToFahrenheit(int celsius)
{
    // Integer division truncates toward zero: 37 gives 98, -1 gives 31.
    return celsius * 9 / 5 + 32;
}

} // namespace TemperatureSensors
