#pragma once

#include <QString>

// Qt's INI settings reader turns a value that starts with '@' and ends with ')' into typed
// data: "@Variant(...)" runs the binary stream reader on the bytes, which believes the
// lengths it finds there (a list that declares two thousand million entries makes it reserve
// them and abort the program). The program itself writes only lists of numbers, flags and
// texts that way: a list with one entry, which the file cannot hold as ", "-joined text.
namespace EncodedValue
{

// Whether the reader may decode `text` (one value or list element as it stands in the file
// after unescaping): true for plain text, "@@" escapes, "@String(...)", "@Invalid()" and
// a "@Variant(...)" whose bytes are a complete variant of the kinds the program writes
// (flags, numbers, texts, lists of those, a few levels deep) and whose every declared length
// fits in the bytes that follow. Every other kind the reader decodes (byte arrays, dates,
// rectangles, sizes, points) is refused: the program never writes them.
bool isSafe(const QString& text);

} // namespace EncodedValue
