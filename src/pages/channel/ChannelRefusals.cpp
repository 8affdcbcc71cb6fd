/*
 * Collects one formatted line per refused channel or sensor range in lines_, then joins them with
 * the language-pack common text in Text and ShowIfAny.
 */
#include "ChannelRefusals.h"

#include "LanguagePack.h"
#include "TextFormat.h"
#include "ValidationReport.h"

namespace {

const QString kRefusedChannelLine = QStringLiteral("Ch-%d\n");
const QString kRefusedSensorsLine = QStringLiteral("Sensor index from %d to %d\n");
const QString kLineEnd = QStringLiteral("\n");

} // namespace

void ChannelRefusals::AddChannel(int channel)
{
    lines_ += FormatText(kRefusedChannelLine, {channel});
}

void ChannelRefusals::AddSensors(int first, int last)
{
    lines_ += FormatText(kRefusedSensorsLine, {first, last});
}

QString ChannelRefusals::Text() const
{
    if (IsEmpty())
        return {};
    const QString common = LoadLangString(kStringRefused);
    // With CommonTextFirst the common text gets its own line end before the lines; with LinesFirst
    // no separator is added, since each line already ends in a newline.
    return order_ == Order::LinesFirst ? lines_ + common : common + kLineEnd + lines_;
}

bool ChannelRefusals::ShowIfAny(QWidget* channelList) const
{
    if (IsEmpty())
        return false;
    ShowFieldRefusal(Text(), channelList);
    return true;
}
