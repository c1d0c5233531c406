#pragma once

#include <QByteArray>
#include <QString>

// Conversions between the program's Unicode text and libxml2's UTF-8 strings, with the
// checks that keep a written document readable again.
namespace XmlText {

QByteArray ToUtf8(const QString& text);
QString FromUtf8(const unsigned char* text);
// The name in UTF-8; fails unless it is a valid XML name.
QByteArray NameToUtf8(const QString& name);
// Fails when the text holds a character that XML 1.0 cannot carry even as a reference
// (control characters other than tab, line feed and carriage return, lone surrogates).
void CheckText(const QString& text);

} // namespace XmlText
