// The real program on a machine whose fonts have no Chinese characters, as a
// build from source meets it: its captions are boxes, and one line on
// standard error names the font package. Each row gives the program a
// fontconfig configuration of the test's own (FONTCONFIG_FILE) with one font
// folder, or the machine's own configuration.
#include <QFile>
#include <QTest>

#include "program_driver.h"

using vantrigo::testing::Launch;
using vantrigo::testing::ProgramUnderTest;

namespace {

// A configuration with that one folder of fonts and nothing else: no
// aliases, no other folders; its cache in the program's HOME.
QString fontconfigWith(const QString& home, const QString& fontFolder) {
    const QString path = home + QStringLiteral("/fonts.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig>\n"
                              "  <dir>%1</dir>\n"
                              "  <cachedir>%2/fontconfig-cache</cachedir>\n"
                              "</fontconfig>\n")
                   .arg(fontFolder, home)
                   .toUtf8());
    return path;
}

}  // namespace

class MissingFontTest : public QObject {
    Q_OBJECT

private slots:
    void namesTheFontPackageOnlyWithoutChineseFont_data() {
        QTest::addColumn<QString>("fontFolder");  // empty: the machine's configuration
        QTest::addColumn<bool>("named");
        QTest::newRow("a Latin font alone") << "/usr/share/fonts/truetype/dejavu" << true;
        QTest::newRow("the package's Chinese font alone")
            << "/usr/share/fonts/truetype/arphic" << false;
        QTest::newRow("the machine's fonts") << QString() << false;
    }
    void namesTheFontPackageOnlyWithoutChineseFont() {
        QFETCH(QString, fontFolder);
        QFETCH(bool, named);
        if (!fontFolder.isEmpty()) {
            QVERIFY2(QFile::exists(fontFolder), qPrintable(fontFolder + " is not installed"));
        }
        ProgramUnderTest program(QStringLiteral("pcm.!default { type null }\n"));
        Launch launch;
        launch.environment = {QStringLiteral("FONTCONFIG_FILE=")};
        if (!fontFolder.isEmpty()) {
            const QString configuration = fontconfigWith(program.home(), fontFolder);
            QVERIFY(!configuration.isEmpty());
            launch.environment = {QStringLiteral("FONTCONFIG_FILE=") + configuration};
        }
        QVERIFY2(program.start(launch), "the program's window did not appear");
        QVERIFY(program.closeAsUser());

        const QString printed = program.printed();
        if (!named) {
            QCOMPARE(printed, QString());
            return;
        }
        const QStringList lines = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral(VANTRIGO_FONT_PACKAGE)),
                 qPrintable(lines.first()));
    }
};

QTEST_MAIN(MissingFontTest)
#include "missing_font_test.moc"
