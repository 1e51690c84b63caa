#include "initext.h"
#include "inivaluescan.h"
#include "settingsdocument.h"
#include "settingsfile.h"
#include "storefixture.h"

#include <QElapsedTimer>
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
    void bomCraftedValueIsRefused_data();
    void bomCraftedValueIsRefused();
    void parseMatchesTheReader();
    void writesWhatQSettingsWrites_data();
    void writesWhatQSettingsWrites();
    void changedUnderneathIsCheckedAgain();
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

// A UTF-8 byte-order mark makes the reader decode the file as UTF-8: a value that looks like
// plain text when its bytes are taken as Latin-1 (a quoted mark after the closing bracket)
// is typed data to the reader, here a list of 2^31 entries that aborts it.
void TstSettingsFile::bomCraftedValueIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray value = "@Variant(\\0\\0\\0\\t\\x7f\xc3\xbf\xc3\xbf\xc3\xbf)\"\xef\xbb\xbf\"";
    QTest::newRow("profile slot") << "\xef\xbb\xbf[sensor]\nstage_Q7=" + value + "\n";
    QTest::newRow("configuration [Q7]") << "\xef\xbb\xbf[Q7]\ncolorMaxStage=" + value + "\n";
    QTest::newRow("macro line") << "\xef\xbb\xbf[config]\ntotal=1\n[macro]\n0=" + value + "\n";
}

void TstSettingsFile::bomCraftedValueIsRefused()
{
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString path = dir.filePath("crafted.bin");
    QVERIFY(writeText(path, text));
    QVERIFY(!SettingsFile::refusalOfText(text).isEmpty());
    QByteArray bytes;
    QVERIFY(!SettingsFile::readChecked(path, &bytes));
    const SettingsDocument document(path);
    QCOMPARE(document.refusal(), SettingsFile::Refusal::UnsafeValue);
    QVERIFY(document.allKeys().isEmpty());
}

namespace
{

// Every key and value QSettings reads from `path`, as comparable text.
QStringList readBySettings(const QString& path, const QByteArray& codec)
{
    QSettings settings(path, QSettings::IniFormat);
    if (!codec.isEmpty())
        settings.setIniCodec(codec.constData());
    QStringList out;
    for (const QString& key : settings.allKeys())
        out << key + QStringLiteral(" = ") +
                   QString::fromLatin1(QTest::toString(settings.value(key)));
    return out;
}

QStringList readByText(const QByteArray& text, const QByteArray& codec)
{
    const IniText::Content content = IniText::parse(text, codecNamed(codec));
    QStringList out;
    for (auto it = content.values.cbegin(); it != content.values.cend(); ++it)
        out << it.key() + QStringLiteral(" = ") + QString::fromLatin1(QTest::toString(it.value()));
    return out;
}

} // namespace

// The program's reader against Qt's on random texts, with and without a byte-order mark:
// both see the same keys with the same values. Bounded in time; the seed is fixed.
void TstSettingsFile::parseMatchesTheReader()
{
    QTemporaryDir dir;
    QRandomGenerator random(16);
    QList<QByteArray> pieces = kPieces;
    pieces << "\xef\xbb\xbf"
           << "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)"
           << "%41"
           << "%U00e9"
           << "@String(x)"
           << "@@x"
           << "[General]\n"
           << "[%General]\n"
           << "\"\xef\xbb\xbf\"";
    QElapsedTimer clock;
    clock.start();
    int compared = 0;
    for (int round = 0; clock.elapsed() < 3000; ++round) {
        QByteArray text = random.bounded(2) ? QByteArray("\xef\xbb\xbf") : QByteArray();
        text += "[s]\n";
        for (int i = 0; i < 24; ++i) {
            if (random.bounded(4) == 0)
                text += "\nk" + QByteArray::number(i) + "=";
            text += pieces.at(random.bounded(pieces.size()));
        }
        // Only what passes the check is ever parsed.
        if (!SettingsFile::refusalOfText(text).isEmpty())
            continue;
        const QString path = dir.filePath(QStringLiteral("t%1.ini").arg(round));
        QVERIFY(writeText(path, text));
        const QStringList bySettings = readBySettings(path, QByteArray());
        // A key QSettings cannot look up again (doubled '/') has no value to compare.
        const QStringList keys = IniText::parse(text).values.keys();
        if (std::any_of(keys.cbegin(), keys.cend(),
                        [](const QString& k) { return IniText::normalisedKey(k) != k; }))
            continue;
        QCOMPARE(readByText(text, QByteArray()), bySettings);
        ++compared;
    }
    QVERIFY2(compared > 200, qPrintable(QString::number(compared)));
}

void TstSettingsFile::writesWhatQSettingsWrites_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    const QByteArray slot = "[sensor]\nstage_Q7=4\ndpi_Q7=500, 1000, 0\n[color_Q7]\ntype2=1, 2\n";
    QTest::newRow("number into a slot") << slot << "sensor/stage_Q7" << QVariant(5u);
    QTest::newRow("list of numbers") << slot << "sensor/dpi_Q7" << QVariant(QVariantList{1, 2, 3});
    QTest::newRow("one-entry list") << slot << "color_Q7/type0" << QVariant(QVariantList{7});
    QTest::newRow("empty list") << slot << "color_Q7/ledEffect" << QVariant(QVariantList{});
    QTest::newRow("new section first by name") << slot << "a/b" << QVariant(true);
    QTest::newRow("top-level key") << slot << "total" << QVariant(3);
    QTest::newRow("texts to quote and escape")
        << QByteArray() << "macro/0" << QVariant(QStringLiteral(" a,b;c=\"\\\t\u00e9\u4e2d1 "));
    QTest::newRow("text starting with @") << QByteArray() << "common/6" << QVariant("@x");
    QTest::newRow("text with NUL") << QByteArray() << "x/y"
                                   << QVariant(QString::fromLatin1("a\0"
                                                                   "1",
                                                                   3));
    QTest::newRow("odd key") << QByteArray() << "General/k e%y\u00e9" << QVariant(1.5);
    QTest::newRow("string list") << QByteArray() << "common/product_name"
                                 << QVariant(QStringList{"Q7", "@K", "a, b"});
    QTest::newRow("flag and invalid")
        << QByteArray("[common]\nname=Q7\n") << "common/5" << QVariant();
}

// Files the program writes are the files QSettings writes, byte for byte: older versions
// and anything else that reads them with QSettings keep working.
void TstSettingsFile::writesWhatQSettingsWrites()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString byQt = dir.filePath("qt.ini");
    const QString byUs = dir.filePath("us.ini");
    QVERIFY(writeText(byQt, before));
    QVERIFY(writeText(byUs, before));
    {
        QSettings settings(byQt, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.setValue(QStringLiteral("zz/last"), 1);
    }
    SettingsDocument document(byUs);
    document.setValue(key, value);
    document.setValue(QStringLiteral("zz/last"), 1);
    QVERIFY(document.sync());
    QFile qt(byQt), us(byUs);
    QVERIFY(qt.open(QIODevice::ReadOnly) && us.open(QIODevice::ReadOnly));
    QCOMPARE(us.readAll(), qt.readAll());
    // And it reads back what it wrote.
    QCOMPARE(SettingsDocument(byUs).value(key), SettingsDocument(byQt).value(key));
}

// Another program changes the file while it is open: the next save reads it again through
// the check. A crafted value put there is refused and the file is left as it is; a plain
// change is kept beneath the saved key.
void TstSettingsFile::changedUnderneathIsCheckedAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p1.bin");
    QVERIFY(writeText(path, "[sensor]\nstage_Q7=4\n"));
    SettingsDocument document(path);
    const QByteArray crafted = "[sensor]\nstage_Q7=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n";
    QVERIFY(writeText(path, crafted));
    document.setValue(QStringLiteral("sensor/dpi_Q7"), QVariantList{1, 2});
    QVERIFY(!document.sync());
    QCOMPARE(document.status(), QSettings::AccessError);
    QCOMPARE(readAll(path), crafted);

    QVERIFY(writeText(path, "[sensor]\nstage_Q7=6\n[other]\nx=1\n"));
    QVERIFY(document.sync());
    const SettingsDocument reread(path);
    QCOMPARE(reread.value("sensor/stage_Q7").toString(), QStringLiteral("6"));
    QCOMPARE(reread.value("other/x").toString(), QStringLiteral("1"));
    QCOMPARE(reread.value("sensor/dpi_Q7").toStringList(), QStringList({"1", "2"}));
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
