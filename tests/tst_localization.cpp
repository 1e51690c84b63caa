/*
 * Tests Localization against small language files written into a fresh temporary folder per test
 * and data row, loading them and checking the texts, messages, slot names and check value each
 * load yields. A load also sets the process-wide languageChecksumOk flag, which Hid_Thread
 * consults before any exchange, and it switches the texts UiText and Dialogs show. So a test that
 * changes the language loads a missing one before it ends, and cleanupTestCase sets the flag back
 * to true. Messages and backend texts follow whichever globalStrings call came last. Checksum,
 * display-name and native-name tests use no files.
 */
#include "dialogs.h"
#include "hid_thread.h"
#include "hidbackend.h"
#include "languagechecksum.h"
#include "localization.h"
#include "storefixture.h"
#include "uitext.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Writes a language file the way a translator's tool would: through QSettings in UTF-8.
void writeLanguageFile(const QString& path, const QVariantMap& values)
{
    QSettings file(path, QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        file.setValue(it.key(), it.value());
    file.sync();
    QCOMPARE(file.status(), QSettings::NoError);
}

// A complete small language: two texts, six messages, three slot names, a right check value.
QVariantMap goodLanguage(const QString& tag)
{
    // The check value is fromSum of the texts' total length in UTF-16 units, e.g. tag "en" gives
    // "ONE en" (6) plus "TWO en" (6) = 12.
    QVariantMap v;
    v["font/family"] = "Font " + tag;
    v["font/total"] = 2;
    v["strings/1"] = "ONE " + tag;
    v["strings/2"] = "TWO " + tag;
    const quint32 r = quint32(("ONE " + tag).size() + ("TWO " + tag).size());
    v["font/cs"] = LanguageChecksum::fromSum(r);
    // Six messages, msg/0 to msg/5, the same count msgStrings returns even when no file loaded.
    for (int i = 0; i < 6; ++i)
        v[QString("msg/%1").arg(i)] = QString("%1 message %2").arg(tag).arg(i);
    // Only slots 0, 1 and 15 are named; productLayoutStrings still returns sixteen entries with
    // the rest empty.
    v["Q7_5B7E20D/0"] = tag + " left";
    v["Q7_5B7E20D/1"] = tag + " right";
    v["Q7_5B7E20D/15"] = tag + " wheel down";
    return v;
}

// Counts what reaches the device; one interface that carries both usage pairs.
class CountingDevice : public HidDevice
{
public:
    // Each feature report sent adds one to a counter the backend owns, and reporting the full
    // length makes every send look complete.
    explicit CountingDevice(int* features) : m_features(features) {}
    int setBlocking(bool) override { return 0; }
    int sendFeatureReport(const unsigned char*, size_t length) override
    {
        ++*m_features;
        return int(length);
    }
    int getFeatureReport(unsigned char*, size_t length) override { return int(length); }
    int write(const unsigned char*, size_t length) override { return int(length); }
    int readTimeout(unsigned char*, size_t, int) override { return 0; }

private:
    int* m_features;
};

class CountingBackend : public HidBackend
{
public:
    // The one interface carries usage page 0xFF01 and usage 0x01, the same as both usage pairs of
    // the mouse descriptor in the checksum test, so both resolve to this path.
    QList<HidInterfaceInfo> enumerate(quint16 vid, quint16 pid) override
    {
        HidInterfaceInfo info;
        info.path = "/dev/fake-q7";
        info.vendorId = vid;
        info.productId = pid;
        info.usagePage = 0xFF01;
        info.usage = 0x01;
        return {info};
    }
    // Counting opens shows whether an exchange reached the device at all, before any report was
    // sent.
    HidDevice* open(const QByteArray&) override
    {
        opens.fetch_add(1);
        return new CountingDevice(&features);
    }
    std::atomic<int> opens{0};
    int features = 0;
};

// Lists of empty strings, the shape Localization returns for messages or slot names when no file
// was loaded.
QStringList blanks(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QString());
    return list;
}

} // namespace

class TstLocalization : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase() { languageChecksumOk = true; }

    void checksumText_data();
    void checksumText();
    void sumCountsUtf16Units_data();
    void sumCountsUtf16Units();
    void displayName_data();
    void displayName();
    void nativeName_data();
    void nativeName();
    void backendTextsFollowTheLoadedLanguage();
    void boxButtonsSpeakTheLanguage();
    void listsOnlyLoadableFiles();
    void globalStringsLayout();
    void missingFile();
    void messagesFollowLastLanguage();
    void failedChecksumBlocksExchangesUntilGoodFile();
    void invalidCodeTouchesNoFile_data();
    void invalidCodeTouchesNoFile();
    void hugeTotalIsBounded();
    void productLayoutAlwaysSixteen();
    void craftedFileLoadsNothing_data();
    void craftedFileLoadsNothing();

private:
    // One directory for the whole run; init makes a subfolder in it for each test and row.
    QTemporaryDir m_tmp;
    QString m_folder;
};

void TstLocalization::init()
{
    QVERIFY(m_tmp.isValid());
    // One folder per test and data row: QSettings merges into an existing file, so rows
    // must never see each other's keys.
    m_folder = m_tmp.path() + "/i18n-" + QString::fromLatin1(QTest::currentTestFunction()) + "-" +
               QString::fromUtf8(QTest::currentDataTag()).replace('/', '_');
    QVERIFY(QDir().mkpath(m_folder));
    // Each test starts with the flag true, so a test expecting false shows its own load cleared
    // it.
    languageChecksumOk = true;
}

void TstLocalization::checksumText_data()
{
    // r is the sum of the texts' UTF-16 lengths; each row gives the exact text fromSum must
    // produce for it.
    QTest::addColumn<quint32>("r");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0u << "7418700";
    QTest::newRow("100") << 100u << "17431881";
    QTest::newRow("12345") << 12345u << "131244150176";
    // R - 69 is negative below 69: only its low 8 bits count.
    QTest::newRow("below 69") << 1u << "75188700";
}

void TstLocalization::checksumText()
{
    QFETCH(quint32, r);
    QFETCH(QString, text);
    QCOMPARE(LanguageChecksum::fromSum(r), text);
}

void TstLocalization::sumCountsUtf16Units_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<quint32>("r");
    QTest::newRow("ascii") << 2 << QStringList{"AB", "CDE"} << 5u;
    // Two characters of one UTF-16 unit each give r = 2, though the UTF-8 holds six bytes.
    QTest::newRow("cjk, one unit each") << 1 << QStringList{"选项"} << 2u;
    QTest::newRow("umlauts") << 1 << QStringList{"GRÖSSE"} << 6u;
    // One code point outside the BMP is a surrogate pair in QString, so size() and r are 2.
    QTest::newRow("outside the BMP, two units")
        << 1 << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80")} << 2u;
    // Strings 2 and 3 are absent and add nothing, so r is the 4 of "ABCD", yet the list still has
    // 1 + 3 entries.
    QTest::newRow("missing texts count 0") << 3 << QStringList{"ABCD"} << 4u;
    QTest::newRow("total 0 reads nothing") << 0 << QStringList{"ABCD"} << 0u;
    QTest::newRow("negative total reads nothing") << -5 << QStringList{"ABCD"} << 0u;
}

void TstLocalization::sumCountsUtf16Units()
{
    QFETCH(int, total);
    QFETCH(QStringList, texts);
    QFETCH(quint32, r);
    QVariantMap v;
    v["font/total"] = total;
    for (int k = 0; k < texts.size(); ++k)
        v[QString("strings/%1").arg(k + 1)] = texts[k];
    v["font/cs"] = LanguageChecksum::fromSum(r);
    writeLanguageFile(m_folder + "/lang_031000.ini", v);

    Localization loc(m_folder);
    const QStringList strings = loc.globalStrings("031000");
    // The list holds the font family first, then total texts; a negative total reads none, e.g. -5
    // gives 1 + 0 = 1 entry.
    QCOMPARE(strings.size(), 1 + qMax(total, 0));
    QVERIFY(loc.checksumOk());
    QVERIFY(languageChecksumOk.load());
}

void TstLocalization::displayName_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("country");
    QTest::addColumn<QString>("name");
    // Names are upper case with the country in parentheses; country 0 adds none, and the two
    // Chinese rows have their own short names.
    QTest::newRow("simplified") << 25 << 44 << "CHINESE (Simp)";
    QTest::newRow("traditional") << 25 << 208 << "CHINESE (Trad)";
    QTest::newRow("no country") << 42 << 0 << "GERMAN";
    QTest::newRow("other country") << 37 << 38 << "FRENCH (CANADA)";
    QTest::newRow("country of two words") << 31 << 225 << "ENGLISH (UNITED STATES)";
}

void TstLocalization::displayName()
{
    QFETCH(int, language);
    QFETCH(int, country);
    QFETCH(QString, name);
    QCOMPARE(Localization::displayName(language, country), name);
}

void TstLocalization::nativeName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // A code is six digits, the language number then the country number, as "025044" matches the
    // (25, 44) display-name row.
    QTest::newRow("simplified") << "025044" << QStringLiteral("简体中文");
    QTest::newRow("traditional") << "025208" << QStringLiteral("繁體中文");
    QTest::newRow("english") << "031000"
                             << "ENGLISH";
    QTest::newRow("french, accented capital") << "037000" << QStringLiteral("FRANÇAIS");
    QTest::newRow("german") << "042000"
                            << "DEUTSCH";
    QTest::newRow("german of austria") << "042014" << QStringLiteral("ÖSTERREICHISCHES DEUTSCH");
    QTest::newRow("a country Qt has no such language for")
        << "042044" << QStringLiteral("DEUTSCH (CHINA)");
    // Numbers Qt has no language for keep the English list name.
    QTest::newRow("unknown language") << "999000" << Localization::displayName(999, 0);
    // Five digits or a path are no code at all and get an empty name rather than a guess.
    QTest::newRow("invalid code") << "37000"
                                  << "";
    QTest::newRow("climbs out") << "../../"
                                << "";
}

void TstLocalization::nativeName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(Localization::nativeName(code), name);
}

// The texts the backend shows itself come from the language loaded last; where it has
// none (a short or missing file, an empty entry), the English stands in.
void TstLocalization::backendTextsFollowTheLoadedLanguage()
{
    QVariantMap v = goodLanguage("fr");
    // A total of 165 lets strings 162 to 164 be read; 163 holds only spaces, which counts as no
    // entry.
    v["font/total"] = 165;
    v["strings/162"] = QStringLiteral("Ouvrir un fichier");
    v["strings/164"] = QStringLiteral("Profil");
    v["strings/163"] = QStringLiteral("   ");
    writeLanguageFile(m_folder + "/lang_037000.ini", v);
    Localization loc(m_folder);

    loc.globalStrings("037000");
    QCOMPARE(UiText::get(UiText::OpenFile, "Open File"), QStringLiteral("Ouvrir un fichier"));
    QCOMPARE(UiText::get(UiText::SaveFile, "Save File"), QStringLiteral("Save File"));
    QCOMPARE(UiText::get(UiText::NoMouse, "No mouse"), QStringLiteral("No mouse"));
    // The pattern of a filter stays as the file dialog needs it.
    QCOMPARE(UiText::filter(UiText::ProfileFiles, "Profile", "*.pf"),
             QStringLiteral("Profil(*.pf)"));

    // Loading a missing file puts the backend's English texts back, which later tests depend on.
    loc.globalStrings("000000"); // no such file: English again
    QCOMPARE(UiText::get(UiText::OpenFile, "Open File"), QStringLiteral("Open File"));
}

void TstLocalization::boxButtonsSpeakTheLanguage()
{
    QVariantMap v = goodLanguage("de");
    v["font/total"] = 160;
    v["strings/158"] = QStringLiteral("Jawohl");
    v["strings/159"] = QStringLiteral("Abbrechen");
    writeLanguageFile(m_folder + "/lang_042000.ini", v);
    Localization loc(m_folder);
    loc.globalStrings("042000");
    // The box takes its button words from the language loaded just before.
    const auto box = Dialogs::makeConfirmBox(nullptr, "T", "X");
    QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("Jawohl"));
    QCOMPARE(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    // Still the safe default, whatever the words.
    QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Cancel));
    // Restores English so the German words do not reach later tests.
    loc.globalStrings("000000");
}

void TstLocalization::listsOnlyLoadableFiles()
{
    // Only lower-case names of "lang_", six digits and ".ini" are listed; the others share the
    // folder to show they are skipped.
    for (const char* name :
         {"lang_025208.ini", "lang_025044.ini", "lang_031000.ini", "lang_042082.ini",
          // not six digits: the loader would refuse these codes
          "lang_abcdef.ini", "lang_0310001.ini", "lang_03100.ini", "LANG_037000.INI",
          "lang_037000.ini.bak", "other.ini"})
        writeLanguageFile(m_folder + "/" + name, goodLanguage(name));
    Localization loc(m_folder);
    const QVariantMap list = loc.languages();
    // QVariantMap keeps its keys sorted, so the list comes out in display-name order; 042082 names
    // its country, unlike a bare 042000.
    QCOMPARE(list.keys(),
             (QStringList{"CHINESE (Simp)", "CHINESE (Trad)", "ENGLISH", "GERMAN (GERMANY)"}));
    QCOMPARE(list.value("CHINESE (Simp)").toString(), QString("025044"));
    QCOMPARE(list.value("CHINESE (Trad)").toString(), QString("025208"));
    QCOMPARE(list.value("ENGLISH").toString(), QString("031000"));
    QCOMPARE(list.value("GERMAN (GERMANY)").toString(), QString("042082"));
    // A folder that does not exist lists nothing rather than failing.
    QVERIFY(Localization(m_folder + "/absent").languages().isEmpty());
}

void TstLocalization::globalStringsLayout()
{
    writeLanguageFile(m_folder + "/lang_031000.ini", goodLanguage("en"));
    Localization loc(m_folder);
    // Font family first, then strings 1 and 2 in order.
    QCOMPARE(loc.globalStrings("031000"), (QStringList{"Font en", "ONE en", "TWO en"}));
    QVERIFY(loc.checksumOk());
    QCOMPARE(loc.msgStrings().size(), 6);
    QCOMPARE(loc.msg(5), QString("en message 5"));
}

void TstLocalization::missingFile()
{
    Localization loc(m_folder);
    // Before any load msg returns an empty string for an index within the six.
    QCOMPARE(loc.msg(0), QString()); // before any language: empty, not out of range
    // A missing file still yields the single family entry, left empty, and clears the global flag.
    QCOMPARE(loc.globalStrings("031000"), QStringList{QString()});
    QCOMPARE(loc.msgStrings(), blanks(6));
    QVERIFY(!loc.checksumOk());
    QVERIFY(!languageChecksumOk.load());
}

void TstLocalization::messagesFollowLastLanguage()
{
    writeLanguageFile(m_folder + "/lang_031000.ini", goodLanguage("en"));
    writeLanguageFile(m_folder + "/lang_042000.ini", goodLanguage("de"));
    Localization loc(m_folder);
    // Each globalStrings call replaces the messages with those of its own file.
    loc.globalStrings("031000");
    QCOMPARE(loc.msg(1), QString("en message 1"));
    loc.globalStrings("042000");
    QCOMPARE(loc.msg(1), QString("de message 1"));
    // The slot names are a separate read and leave the messages alone.
    loc.productLayoutStrings("031000");
    QCOMPARE(loc.msg(1), QString("de message 1"));
}

void TstLocalization::failedChecksumBlocksExchangesUntilGoodFile()
{
    // Editing a text changes the length sum, so the stored check value no longer matches; the
    // German file carries none at all.
    QVariantMap edited = goodLanguage("en");
    edited["strings/2"] = "TWO en, edited without a new check value";
    writeLanguageFile(m_folder + "/lang_031000.ini", edited);
    QVariantMap unchecked = goodLanguage("de");
    unchecked.remove("font/cs");
    writeLanguageFile(m_folder + "/lang_042000.ini", unchecked);
    writeLanguageFile(m_folder + "/lang_025044.ini", goodLanguage("zh"));

    CountingBackend backend;
    Hid_Thread hid;
    hid.setBackend(&backend);
    // The sleeper is replaced by one that returns at once.
    hid.setSleeper([](int) {});
    DeviceDescriptor keyboard;
    keyboard.type = 0;
    DeviceDescriptor mouse;
    mouse.type = 1;
    mouse.vid = 0x1234;
    mouse.pid = 0x5678;
    mouse.usagePage = mouse.usagePage2 = 0xFF01;
    mouse.usage = mouse.usage2 = 0x01;
    mouse.reportLength = 32;
    hid.enumerateDevices({keyboard, mouse});
    // Index 1 selects the mouse descriptor, the second one passed to enumerateDevices.
    hid.currentDevice = 1;

    Localization loc(m_folder);
    for (const char* bad : {"031000", "042000"}) {
        const QStringList strings = loc.globalStrings(bad);
        QCOMPARE(strings.size(), 3); // the texts are still shown
        QVERIFY(!languageChecksumOk.load());
        backend.opens = 0;
        hid.transportIdle = false; // as claimed by a command
        QVERIFY(!hid.sendExchange(0, false));
        QVERIFY(!hid.receiveExchange(0));
        // Both exchanges are refused before any device is opened or any report is sent.
        QCOMPARE(backend.opens.load(), 0);
        QCOMPARE(backend.features, 0);
        QVERIFY(hid.transportIdle.load()); // the claim is given back
    }

    // A file with a matching check value sets the flag again and the exchange reaches the device,
    // sending one feature report.
    loc.globalStrings("025044");
    QVERIFY(languageChecksumOk.load());
    // The send needs a discovered command path for the mouse record; without one the rest cannot
    // run.
    if (hid.deviceRecords().size() < 2 || hid.deviceRecords().at(1).commandPath.isEmpty())
        QSKIP("device discovery not available in this build");
    hid.transportIdle = false;
    QVERIFY(hid.sendExchange(0, false));
    QCOMPARE(backend.features, 1);
}

void TstLocalization::invalidCodeTouchesNoFile_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("five digits") << "03100";
    QTest::newRow("seven digits") << "0310000";
    QTest::newRow("letter") << "03100a";
    QTest::newRow("space") << " 031000";
    QTest::newRow("other digits") << QString::fromUtf8("٠٣١٠٠٠");
    QTest::newRow("climbs out") << "../lang_031000";
    QTest::newRow("absolute") << "/tmp/x";
}

void TstLocalization::invalidCodeTouchesNoFile()
{
    QFETCH(QString, code);
    // Without the code check, "lang_" + "../lang_031000" + ".ini" reaches a good file in a
    // folder named "lang_..", which stands for any file the path can be made to reach.
    QVERIFY(QDir(m_folder).mkpath("lang_.."));
    // A good file waits where the unchecked path would lead, and the folder listing taken next
    // shows later that nothing was added or removed.
    writeLanguageFile(m_folder + "/lang_../lang_031000.ini", goodLanguage("outside"));
    const QStringList before = QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    Localization loc(m_folder);
    // An invalid code yields no path and an empty list, not even the family entry a missing file
    // gives.
    QVERIFY(loc.filePath(code).isEmpty());
    QCOMPARE(loc.globalStrings(code), QStringList());
    QCOMPARE(loc.msgStrings(), blanks(6));
    QVERIFY(!languageChecksumOk.load());
    // Slot names keep their sixteen entries even for an invalid code.
    QCOMPARE(loc.productLayoutStrings(code), blanks(16));
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TstLocalization::hugeTotalIsBounded()
{
    QVariantMap v = goodLanguage("en");
    v["font/total"] = 2000000000;
    // The check value covers only the two present texts, since the entries past them add nothing.
    v["font/cs"] = LanguageChecksum::fromSum(quint32(QString("ONE enTWO en").size()));
    writeLanguageFile(m_folder + "/lang_031000.ini", v);
    Localization loc(m_folder);
    const QStringList strings = loc.globalStrings("031000");
    // Reading stops at kMaxStrings entries however large the stored total; the present texts keep
    // their places.
    QCOMPARE(strings.size(), 1 + LanguageChecksum::kMaxStrings);
    QCOMPARE(strings.at(2), QString("TWO en"));
    QVERIFY(loc.checksumOk());
}

void TstLocalization::productLayoutAlwaysSixteen()
{
    writeLanguageFile(m_folder + "/lang_031000.ini", goodLanguage("en"));
    Localization loc(m_folder);
    QStringList expected = blanks(16);
    expected[0] = "en left";
    expected[1] = "en right";
    expected[15] = "en wheel down";
    QCOMPARE(loc.productLayoutStrings("031000"), expected);
    // A language without a file still gives sixteen slots, all empty.
    QCOMPARE(loc.productLayoutStrings("042000"), blanks(16));
}

void TstLocalization::craftedFileLoadsNothing_data()
{
    // The rows come from the shared store fixture, each one a value to place in a file.
    addCraftedValueRows();
}

// A language file with a crafted value loads as a missing one and stays as it is.
void TstLocalization::craftedFileLoadsNothing()
{
    QFETCH(QByteArray, value);
    const QString path = m_folder + "/lang_031000.ini";
    // The file is assembled as raw INI text so the value reaches it byte for byte instead of
    // passing through QSettings.
    const QByteArray text = "[font]\nfamily=F\ntotal=1\n" + fileWithValue("strings", "1", value) +
                            "[msg]\n0=m\n[Q7_5B7E20D]\n0=left\n";
    QVERIFY(writeText(path, text));
    Localization loc(m_folder);
    QCOMPARE(loc.globalStrings("031000"), QStringList{QString()});
    QCOMPARE(loc.msgStrings(), blanks(6));
    QVERIFY(!loc.checksumOk());
    QCOMPARE(loc.productLayoutStrings("031000").first(), QString());
    // Loading leaves the file exactly as written.
    QCOMPARE(readAll(path), text);
}

QTEST_MAIN(TstLocalization)
#include "tst_localization.moc"
