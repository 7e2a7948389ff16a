#include "customscreen/clocktext.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

class TestClockText : public QObject
{
    Q_OBJECT
private slots:
    // Long time formats as locales give them, and the odd ones a format may be.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zone after a blank") << "HH:mm:ss t" << "HH:mm:ss";
        QTest::newRow("zone in brackets") << "H:mm:ss (t)" << "H:mm:ss";
        QTest::newRow("zone in square brackets") << "APh:mm:ss [t]" << "APh:mm:ss";
        QTest::newRow("zone after a comma") << "h:mm:ss AP, t" << "h:mm:ss AP";
        QTest::newRow("zone first") << "t HH:mm:ss" << "HH:mm:ss";
        QTest::newRow("quoted text before the zone stays") << "'Klock' H.mm:ss (t)" << "'Klock' H.mm:ss";
        QTest::newRow("unit and its dot stay") << "H:mm:ss 'ч'. t" << "H:mm:ss 'ч'.";
        QTest::newRow("zone between two parts") << "AP t h:mm:ss" << "AP h:mm:ss";
        QTest::newRow("quoted t is text") << "HH:mm:ss 'Uhr t'" << "HH:mm:ss 'Uhr t'";
        QTest::newRow("quoted quote") << "HH:mm:ss 'o''clock' t" << "HH:mm:ss 'o''clock'";
        QTest::newRow("no zone") << "HH:mm:ss" << "HH:mm:ss";
        QTest::newRow("only the zone") << "t" << "";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(timeFormatWithoutZone(format), expected);
    }

    // Every locale Qt knows: the clock's text holds no zone, no brackets or
    // comma left behind, and no blank at either end.
    void everyLocale()
    {
        const QTime time(22, 47, 15);
        const QRegularExpression leftOver(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]|^[\\s,]|[\\s,]$"));
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        QVERIFY(locales.size() > 100);
        int withZone = 0;
        for (const QLocale &locale : locales) {
            const QString long_ = locale.timeFormat(QLocale::LongFormat);
            const QString format = timeFormatWithoutZone(long_);
            if (format != long_)
                ++withZone;
            const QString text = locale.toString(time, format);
            const QString context = locale.name() + QStringLiteral(": [") + long_ + QStringLiteral("] gives [") + text + ']';
            QVERIFY2(!text.isEmpty(), qPrintable(context));
            QVERIFY2(!leftOver.match(text).hasMatch(), qPrintable(context));
            // The zone's text is what formatting with only the zone gives.
            const QString zone = locale.toString(time, QStringLiteral("t"));
            QVERIFY2(zone.isEmpty() || !text.contains(zone), qPrintable(context));
            // The seconds survive.
            QVERIFY2(text.contains(locale.toString(time, QStringLiteral("s"))), qPrintable(context));
        }
        // Most locales name the zone in their long format.
        QVERIFY(withZone > locales.size() / 2);
    }
};

QTEST_MAIN(TestClockText)
#include "tst_clocktext.moc"
