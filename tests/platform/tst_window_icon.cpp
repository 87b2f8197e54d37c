// The window icon and the button pictures come without the SVG renderer or any image-format
// plugin (either would load QtSvg and its kin at every start), and the pictures made at build
// time are exactly what the program's own drawing makes.
#include "platform/ui/IconDrawing.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Pictures.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTest>

class TestWindowIcon : public QObject
{
    Q_OBJECT
private slots:
    void readsItsPicturesWithoutPlugins();
    void builtButtonPicturesAreTheDrawnOnes();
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

void TestWindowIcon::builtButtonPicturesAreTheDrawnOnes()
{
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
    for (int i = 0; i < look::IconCount; ++i) {
        QImage drawn(look::IconSide, look::IconSide, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        look::drawIconPicture(p, look::Icon(i));
        p.end();
        const QImage built = look::built::image(look::built::DrawnIcons[i]);
        QVERIFY2(built == drawn, qPrintable(QString::number(i)));
        // What the buttons get: the built picture, at one pixel per point.
        const QImage shown = look::icon(look::Icon(i)).pixmap(look::IconSide).toImage();
        QVERIFY2(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied) == drawn, qPrintable(QString::number(i)));
    }
}

QTEST_MAIN(TestWindowIcon)
#include "tst_window_icon.moc"
