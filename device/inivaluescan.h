#pragma once

#include <QByteArray>
#include <QStringList>

class QTextCodec;

// The values of an INI text exactly as Qt's INI settings reader sees them before it decodes
// any: its line splitting (quotes that span lines, escaped line ends, ';' comments), its
// unescaping (\x and octal escapes included) and its list splitting at commas. Lets a file
// be checked for values that the reader would decode as typed data ("@Variant(...)" and
// the like) before the reader ever runs on it.
namespace IniValueScan
{

// Every value of `data`: the text of a plain value, each element of a list value. codec is
// the text codec the file is read with (nullptr: none, bytes are Latin-1 characters).
QStringList values(const QByteArray& data, const QTextCodec* codec = nullptr);

} // namespace IniValueScan
