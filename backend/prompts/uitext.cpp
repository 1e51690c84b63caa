#include "uitext.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{

QStringList g_strings;
QTranslator* g_qtTranslator = nullptr;

void loadQtTranslation(const QString& localeName)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator);
        delete g_qtTranslator;
        g_qtTranslator = nullptr;
    }
    if (localeName.isEmpty())
        return;
    // Qt's own parts (the file dialog's buttons and labels) come from Qt's translations
    // when the system has them; without them those parts stay in English.
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_") + localeName,
                         QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        g_qtTranslator = translator;
    } else {
        delete translator;
    }
}

} // namespace

namespace UiText
{

QString get(int index, const char* english)
{
    const QString loaded = g_strings.value(index);
    return loaded.trimmed().isEmpty() ? QString::fromUtf8(english) : loaded;
}

QString filter(int index, const char* english, const char* pattern)
{
    return get(index, english) + QLatin1Char('(') + QLatin1String(pattern) + QLatin1Char(')');
}

void setLoaded(const QStringList& strings, const QString& localeName)
{
    g_strings = strings;
    loadQtTranslation(localeName);
}

} // namespace UiText
