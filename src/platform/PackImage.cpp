/*
 * Builds language-pack image paths from an image id and loads them, preferring the @2x picture on
 * screens above one pixel per logical pixel.
 */
#include "PackImage.h"

#include "LanguagePack.h"
#include "TraceLog.h"

QString PackImagePath(unsigned imageId)
{
    return LanguagePack::ResourcePath(QStringLiteral("lang/images/%1.png").arg(imageId));
}

namespace {

constexpr qreal kDoubleRatio = 2.0;

QString doublePicturePath(unsigned imageId)
{
    return LanguagePack::ResourcePath(QStringLiteral("lang/images/%1@2x.png").arg(imageId));
}

} // namespace

QImage LoadPackImage(unsigned imageId, qreal devicePixelRatio)
{
    // Any ratio above 1, whether 1.25 or 3, takes the @2x picture. Its ratio is set to 2, not the
    // screen's, so it keeps the logical size of the plain image.
    if (devicePixelRatio > 1.0) {
        QImage sharp(doublePicturePath(imageId), "PNG");
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(kDoubleRatio);
            return sharp;
        }
    }
    const QImage image(PackImagePath(imageId), "PNG");
    // A missing or broken image is only traced, and the null image is returned.
    if (image.isNull())
        TraceLog("%s:%d image %u is missing from the language pack or does not decode", __FILE__, __LINE__, imageId);
    return image;
}
