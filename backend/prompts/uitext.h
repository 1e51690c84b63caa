#pragma once

#include <QString>
#include <QStringList>

// Texts the backend shows itself (boxes, file dialogs, failures), in the language the
// documents loaded last. Each text has its number in the language files' string table and
// its English wording here; the English stands in until a language is loaded and where the
// loaded file lacks the text.
namespace UiText
{

// Numbers of the texts in the string table ("strings/" + number).
enum Index : int {
    Macro = 44,
    Cancel = 78,
    VirtualMouse = 118,
    Ok = 158,
    CancelButton = 159,
    ProfileTitle = 160,
    SettingsTitle = 161,
    OpenFile = 162,
    SaveFile = 163,
    ProfileFiles = 164,
    ImageFiles = 165,
    MacroFiles = 166,
    ProfileNotImported = 167,
    ProfileNotExported = 168,
    ProfileNotReset = 169,
    MacroNotImported = 170,
    MacroNotExported = 171,
    MacroNotRead = 172,
    SettingsNotReset = 173,
    NotWritten = 174,
    NotPlainFile = 175,
    TooLarge = 176,
    NotReadable = 177,
    UnsafeValue = 178,
    NotSettings = 179,
    BadMacroName = 180,
    MacroCut = 181,
    FurtherNotices = 182,
    NoMouse = 183,
    NothingUndone = 208,
    NothingToUndo = 209,
    FilesChangedSince = 210,
    ProgramTitle = 211,
    PlugIn = 212,
    OpensByItself = 213,
    TryVirtualMouse = 214,
    Quit = 215,
};

// Text `index` of the loaded language, or `english` when it has none.
QString get(int index, const char* english);

// File-dialog filter "Name(*.ext)" with the name in the loaded language.
QString filter(int index, const char* english, const char* pattern);

// The texts of the language just loaded, as Localization::globalStrings returns them (entry
// 0 the font family, entry k text k). `localeName` ("de", "zh_CN", ...) selects the
// translation of Qt's own dialog parts (file dialogs); empty keeps them in English.
void setLoaded(const QStringList& strings, const QString& localeName);

} // namespace UiText
