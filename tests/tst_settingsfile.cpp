#include "inivaluescan.h"
#include "settingsfile.h"
#include "storefixture.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

// The check every settings file passes before QSettings reads it: values the reader would
// decode as typed data are found exactly where the reader finds them, crafted ones are
// refused, and what the program itself writes still passes and reads back.

namespace
{

const QTextCodec* codecNamed(const QByteArray& name)
{
    return name.isEmpty() ? nullptr : QTextCodec::codecForName(name);
}

// Pieces of INI text: line ends, quotes, escapes, commas, comments, and one value the
// reader decodes (a size), written plainly and behind escapes.
const QList<QByteArray> kPieces{"\n",
                                "\r\n",
                                " ",
                                "\t",
                                "\"",
                                ",",
                                ";",
                                "\\",
                                "\\\n",
                                "ab",
                                ")",
                                "(",
                                "@",
                                "\\x",
                                "\\q",
                                "\\t",
                                "[s]\n",
                                "\xc3\xa9",
                                "\xff",
                                "@Size(1 2)",
                                "\\x40Size(1 2)",
                                "\\100Size(1 2)",
                                "@@Size(1 2)",
                                "\\x0040Size(1 2)",
                                "@Size(1 2) "};

// How many values (or list entries) of `values` the reader turns into a size.
int sizesIn(const QStringList& values)
{
    return int(values.count(QStringLiteral("@Size(1 2)")));
}

// The sizes QSettings decoded; -1 when a key it lists cannot be looked up again (a key
// holding backslashes can turn into one with "//", which a lookup folds).
int sizesRead(const QSettings& settings)
{
    int n = 0;
    for (const QString& key : settings.allKeys()) {
        const QVariant v = settings.value(key);
        if (!v.isValid())
            return -1;
        if (v.userType() == QMetaType::QSize)
            ++n;
        if (v.userType() == QMetaType::QVariantList) {
            for (const QVariant& e : v.toList())
                n += e.userType() == QMetaType::QSize ? 1 : 0;
        }
    }
    return n;
}

} // namespace

class TstSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void scanFindsWhatTheReaderDecodes_data();
    void scanFindsWhatTheReaderDecodes();
    void craftedValuesAreRefused_data();
    void craftedValuesAreRefused();
    void ownValuesPassAndReadBack_data();
    void ownValuesPassAndReadBack();
    void refusedFileIsNeitherReadNorWritten_data();
    void refusedFileIsNeitherReadNorWritten();
    void namesThatDoNotRoundTrip_data();
    void namesThatDoNotRoundTrip();
};

void TstSettingsFile::scanFindsWhatTheReaderDecodes_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("no codec (profiles, macros, configuration)") << QByteArray();
    QTest::newRow("UTF-8 (language files)") << QByteArray("UTF-8");
}

// Random texts from the pieces above, each read by QSettings and by the scan: both must find
// the same number of decoded sizes, so the scan sees every value where the reader does.
void TstSettingsFile::scanFindsWhatTheReaderDecodes()
{
    QFETCH(QByteArray, codec);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(7);
    int decoded = 0;
    int compared = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray text = "[s]\n";
        for (int i = 0; i < 30; ++i) {
            // Keys are unique, so no value hides another.
            if (random.bounded(4) == 0)
                text += "\nk" + QByteArray::number(i) + "=";
            text += kPieces.at(random.bounded(kPieces.size()));
        }
        // A new file each round: QSettings caches parsed files by name.
        const QString path = dir.filePath(QStringLiteral("t%1.ini").arg(round));
        QVERIFY(writeText(path, text));
        QSettings settings(path, QSettings::IniFormat);
        if (!codec.isEmpty())
            settings.setIniCodec(codec.constData());
        const int byReader = sizesRead(settings);
        if (byReader < 0)
            continue;
        ++compared;
        decoded += byReader;
        QVERIFY2(sizesIn(IniValueScan::values(text, codecNamed(codec))) == byReader,
                 text.toPercentEncoding(" []=,;@()").constData());
    }
    // The texts did exercise decoding, and few were left out.
    QVERIFY(decoded > 100);
    QVERIFY2(compared > 1200, qPrintable(QString::number(compared)));
}

void TstSettingsFile::craftedValuesAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const auto& crafted : craftedValues())
        QTest::newRow(qPrintable(crafted.first)) << fileWithValue("a", "b", crafted.second);
    QTest::newRow("before any section") << "b=" + craftedValues().first().second + "\n[a]\n";
    QTest::newRow("after a comment") << ";c\nb=" + craftedValues().first().second + "\n";
}

void TstSettingsFile::craftedValuesAreRefused()
{
    QFETCH(QByteArray, text);
    QVERIFY(!SettingsFile::refusalOfText(text).isEmpty());
    QVERIFY(!SettingsFile::refusalOfText(text, QTextCodec::codecForName("UTF-8")).isEmpty());
}

void TstSettingsFile::ownValuesPassAndReadBack_data()
{
    QTest::addColumn<QVariant>("value");
    // A list of one entry is the one list the file cannot hold as joined text: QSettings
    // writes it as an encoded variant.
    QTest::newRow("one number") << QVariant(QVariantList{5});
    QTest::newRow("one text") << QVariant(QVariantList{QStringLiteral("x")});
    QTest::newRow("one non-Latin-1 text") << QVariant(QVariantList{QStringLiteral("\u4e2d")});
    QTest::newRow("one fraction") << QVariant(QVariantList{2.5});
    QTest::newRow("one float") << QVariant(QVariantList{1.5f});
    QTest::newRow("one flag") << QVariant(QVariantList{true});
    QTest::newRow("one large number") << QVariant(QVariantList{qlonglong(1) << 40});
    QTest::newRow("one empty text") << QVariant(QVariantList{QString()});
    QTest::newRow("one list in a list") << QVariant(QVariantList{QVariantList{1, 2}});
    QTest::newRow("one text list") << QVariant(QStringList{QStringLiteral("y")});
    QTest::newRow("empty list") << QVariant(QVariantList{});
    QTest::newRow("text starting with @") << QVariant(QStringLiteral("@Variant(x)"));
    QTest::newRow("text with NUL") << QVariant(QStringLiteral("a") + QChar(0) + "b");
    QTest::newRow("list of texts with @") << QVariant(QStringList{"@a", "@Size(1 2)"});
    QTest::newRow("long list") << QVariant(QVariantList{1, 2, 3, 4, 5, 6, 7, 8});
}

void TstSettingsFile::ownValuesPassAndReadBack()
{
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString written = dir.filePath("written.ini");
    {
        QSettings out(written, QSettings::IniFormat);
        out.setValue("a/b", value);
    }
    const QByteArray text = readAll(written);
    QVERIFY2(SettingsFile::refusalOfText(text).isEmpty(), text.constData());
    // Read from a copy: the same name would be answered from QSettings' cache.
    const QString copy = dir.filePath("copy.ini");
    QVERIFY(writeText(copy, text));
    QCOMPARE(SettingsFile::usablePath(copy), copy);
    const QSettings in(copy, QSettings::IniFormat);
    QCOMPARE(in.value("a/b").toStringList(), value.toStringList());
}

void TstSettingsFile::refusedFileIsNeitherReadNorWritten_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("padding");
    QTest::newRow("crafted list") << fileWithValue("a", "b", craftedValues().first().second)
                                  << qint64(0);
    QTest::newRow("one byte over the size limit")
        << QByteArray("[a]\nb=1\n;") << SettingsFile::kMaxFileSize - 8;
}

// A refused file reads as missing, and a write aimed at it fails and leaves it as it was.
void TstSettingsFile::refusedFileIsNeitherReadNorWritten()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, padding);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("f.ini");
    const QByteArray content = text + QByteArray(int(padding), 'x');
    QVERIFY(writeText(path, content));
    QVERIFY(!SettingsFile::refusal(path).isEmpty());
    QVERIFY(SettingsFile::usablePath(path) != path);
    QByteArray bytes;
    QString error;
    QVERIFY(!SettingsFile::readChecked(path, &bytes, &error));
    QVERIFY(error.startsWith(path));
    {
        QSettings settings(SettingsFile::usablePath(path), QSettings::IniFormat);
        QCOMPARE(settings.value("a/plain", 7).toInt(), 7);
        settings.setValue("a/c", 1);
        settings.sync();
        QVERIFY(settings.status() != QSettings::NoError);
    }
    QCOMPARE(readAll(path), content);
}

void TstSettingsFile::namesThatDoNotRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nameable");
    QTest::newRow("plain") << QStringLiteral("/tmp/out.pf") << true;
    QTest::newRow("non-ASCII") << QStringLiteral("/tmp/\u00fc\u4e2d.pf") << true;
    QTest::newRow("pair of surrogates") << QStringLiteral("/tmp/\U0001F600.pf") << true;
    QTest::newRow("lone high surrogate") << QString("/tmp/") + QChar(0xD800) + ".pf" << false;
    QTest::newRow("lone low surrogate") << QString("/tmp/") + QChar(0xDC00) + ".pf" << false;
}

void TstSettingsFile::namesThatDoNotRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, nameable);
    QCOMPARE(SettingsFile::isNameable(name), nameable);
}

QTEST_MAIN(TstSettingsFile)
#include "tst_settingsfile.moc"
