/*
 * Wraps a 32-bit CPixBuf in a QImage over the same bytes, so the image stays valid only while the
 * picture's data does.
 */
#include "ui/pix_buf_image.h"

#include <QtEndian>

#include "data/picture/pix_buf.h"

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pictures are wrapped as RGB32 images");

QImage ImageOf(const CPixBuf& picture) {
    if (picture.Type() != 0 || picture.IsEmpty() || !picture.IsConsistent()) return {};
    return QImage(picture.Data(), picture.Width(), picture.Height(), picture.BytesPerRow(),
                  QImage::Format_RGB32);
}
