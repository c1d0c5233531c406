#pragma once

#include <QByteArray>
#include <QString>

// Conversions between the program's Unicode text and libxml2's UTF-8 strings, with the
// checks that keep a written document readable again.
namespace XmlText {

QByteArray ToUtf8(const QString& text);
// The text in UTF-8; short ASCII text, as most names and values are, without a heap copy.
class TUtf8 {
public:
    explicit TUtf8(const QString& text);
    TUtf8(const TUtf8&) = delete;
    TUtf8& operator=(const TUtf8&) = delete;

    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(data_); }
    QByteArrayView View() const { return {data_, size_}; }

private:
    char small_[64];
    QByteArray large_;
    const char* data_;
    qsizetype size_;
};

QString FromUtf8(const unsigned char* text);
// The name in UTF-8; fails unless it is a valid XML name.
QByteArray NameToUtf8(const QString& name);
// Fails unless utf8, the name in UTF-8, is a valid XML name.
void CheckName(const QString& name, QByteArrayView utf8);
// Fails when the text holds a character that XML 1.0 cannot carry even as a reference
// (control characters other than tab, line feed and carriage return, lone surrogates).
void CheckText(const QString& text);

} // namespace XmlText
