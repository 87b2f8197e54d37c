// The window icon is read without the SVG renderer or any image-format plugin: either would
// load QtSvg and its kin at every start.
#include "platform/ui/Icons.h"

#include <QApplication>
#include <QFile>
#include <QTest>

class TestWindowIcon : public QObject
{
    Q_OBJECT
private slots:
    void readsItsPicturesWithoutPlugins();
};

void TestWindowIcon::readsItsPicturesWithoutPlugins()
{
    const QIcon icon = look::productIcon();
    for (const int side : {16, 22, 24, 32, 48, 64})
        QVERIFY2(icon.availableSizes().contains(QSize(side, side)), qPrintable(QString::number(side)));
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY2(!mapped.contains("libQt6Svg"), "the SVG renderer was loaded");
    QVERIFY2(!mapped.contains("/imageformats/"), "an image-format plugin was loaded");
}

QTEST_MAIN(TestWindowIcon)
#include "tst_window_icon.moc"
