#pragma once

#include <QStringList>

// A module of the program: a shared object installed beside it that the program loads when it
// first needs what the module holds, so the libraries the module links are neither loaded nor
// linked at start.
namespace ProgramModule
{

// Where the module fileName is looked for, in order: beside the program, the folder above it
// (the test programs of a build tree), and subdir of the installed prefix.
QStringList candidates(const QString& fileName, const char* subdir);

// The address of symbol in the first candidate that loads and has it, null when none does
// (why each candidate that exists did not is appended to *failures). The module
// stays loaded for the rest of the process: what it makes may live as long.
void* resolve(const QString& fileName, const char* subdir, const char* symbol,
              QStringList* failures);

// "(not found)" for no failures, else the failures joined: for a log line.
QString describeFailures(const QStringList& failures);

} // namespace ProgramModule
