/*
 * Converts between record bytes and QString with Qt's codec for the code page's charset name, and
 * uses UTF-8 whenever Qt has no codec for that name.
 */
#include "ui/main/RecordText.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString RecordText::decode(std::string_view bytes, CodePage codePage)
{
    QStringDecoder decoder(charsetName(codePage));
    if (!decoder.isValid())
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::string> RecordText::encode(const QString& text, CodePage codePage)
{
    QStringEncoder encoder(charsetName(codePage));
    if (!encoder.isValid())
        return text.toStdString();
    const QByteArray bytes = encoder.encode(text);
    // A character with no place in the code page sets the error flag, and the caller gets nothing
    // rather than bytes with substitutes.
    if (encoder.hasError())
        return std::nullopt;
    return bytes.toStdString();
}
