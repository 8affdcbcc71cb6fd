#pragma once
// PNG images of the language pack: lang/images/<id>.png, and for some a picture drawn for screens
// at twice the pixels, lang/images/<id>@2x.png.

#include <QImage>
#include <QString>

QString PackImagePath(unsigned imageId);
// The image, or a null image (traced) when the pack lacks it or it does not decode. On a screen of
// more than one pixel per logical pixel the @2x picture is taken where the pack has one (its
// device pixel ratio 2: it shows at the same logical size, sharp).
QImage LoadPackImage(unsigned imageId, qreal devicePixelRatio = 1.0);
