/*
 * Converts record bytes to QString and back through Qt's decoder and encoder for the code page's
 * charset. It also maps byte offsets in a record to positions in a text box.
 */
#include "ui/common/RecordTextCodec.h"

#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextDocument>
#include <algorithm>

QString RecordTextCodec::decode(std::string_view bytes, CodePage codePage)
{
    QStringDecoder decoder(charsetName(codePage));
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string RecordTextCodec::encode(const QString& text, CodePage codePage, bool* lossless)
{
    QStringEncoder encoder(charsetName(codePage));
    const QByteArray bytes = encoder(text);
    // hasError reports whether any character in the whole text could not be encoded.
    if (lossless)
        *lossless = !encoder.hasError();
    return bytes.toStdString();
}

std::optional<std::string> RecordTextCodec::encodeExactly(const QString& text, CodePage codePage)
{
    bool lossless = true;
    std::string bytes = encode(text, codePage, &lossless);
    if (!lossless)
        return std::nullopt;
    return bytes;
}

int RecordTextCodec::boxPosition(std::string_view bytes, std::size_t bytePosition, CodePage codePage)
{
    // Only the bytes before the position are decoded; their decoded length is the position.
    const QString prefix = decode(bytes.substr(0, std::min(bytePosition, bytes.size())), codePage);
    // A box holds one break for "\r\n"; a lone "\r" or "\n" is one break too.
    return static_cast<int>(prefix.size() - prefix.count(QStringLiteral("\r\n")));
}

QString RecordTextCodec::boxText(const QPlainTextEdit& box)
{
    QString text = box.document()->toRawText();
    // toRawText keeps block breaks as U+2029 and may hold U+2028; both become "\n".
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
