/*
 * Finds a JPEG's pixel size and resolution by walking its marker segments, without decoding the
 * image. The walk starts behind the two-byte start marker, steps over segments by their stored
 * length and ends at the first frame header. A resolution therefore counts only when its JFIF
 * segment stands before that header.
 */
#include "printing/word/jpegpicture.h"

namespace vexa::printing {

namespace {

int byteAt(const QByteArray &data, qsizetype at)
{
    // Where char is signed, 0xFF would otherwise read as -1 and match no marker.
    return static_cast<unsigned char>(data.at(at));
}

int wordAt(const QByteArray &data, qsizetype at)
{
    return byteAt(data, at) << 8 | byteAt(data, at + 1);
}

} // namespace

std::optional<WordPicture> jpegPicture(const QString &path, const QByteArray &data)
{
    if (data.size() < 4 || byteAt(data, 0) != 0xFF || byteAt(data, 1) != 0xD8)
        return std::nullopt;
    WordPicture picture;
    picture.path = path;
    picture.data = data;
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (byteAt(data, at) != 0xFF)
            return std::nullopt;
        const int marker = byteAt(data, at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // Markers without a length: the frame's restart marks and TEM.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const int length = wordAt(data, at + 2);
        const qsizetype segment = at + 4;
        // The length counts its own two bytes but not the marker, so less than 2 is malformed.
        if (length < 2 || at + 2 + length > data.size())
            return std::nullopt;
        if (marker == 0xE0 && length >= 14 && data.mid(segment, 5) == QByteArray("JFIF\0", 5)) {
            const int units = byteAt(data, segment + 7);
            const int x = wordAt(data, segment + 8);
            const int y = wordAt(data, segment + 10);
            if (units != 0 && x > 0 && y > 0) {
                // Unit 2 is dots per centimetre: 118 becomes 299.72 per inch. Unit 0 gives only an
                // aspect ratio and leaves the default.
                const double perInch = units == 2 ? 2.54 : 1.0;
                picture.dpiX = x * perInch;
                picture.dpiY = y * perInch;
            }
        }
        // A start of frame of any coding (not the tables DHT, JPG and DAC).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (length < 7)
                return std::nullopt;
            picture.height = wordAt(data, segment + 1);
            picture.width = wordAt(data, segment + 3);
            if (picture.width <= 0 || picture.height <= 0)
                return std::nullopt;
            return picture;
        }
        // Scan data or the image's end before a frame header leaves no size to report.
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace vexa::printing
