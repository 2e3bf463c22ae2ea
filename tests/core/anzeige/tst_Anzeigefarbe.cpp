#include "anzeige/Anzeigefarbe.h"

#include <QLabel>
#include <QPalette>
#include <QtTest>

#include <functional>

namespace {

// Something done to a label: what it went through before, or the colour set.
using Schritt = std::function<void(QLabel*)>;

// The widget's own palette holds the colour for the role in every state, so
// no later change of its parent's palette can carry it away.
bool UeberallGesetzt(const QWidget* w, QPalette::ColorRole rolle, const QColor& farbe)
{
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (!w->palette().isBrushSet(g, rolle) || w->palette().color(g, rolle) != farbe)
            return false;
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Schritt)

// The indicators are set again on every tick, so a colour a widget already
// shows is left alone; whatever differs, however little, is still set.
class TestAnzeigefarbe : public QObject
{
    Q_OBJECT
private slots:
    void farbeSteht_data()
    {
        QTest::addColumn<Schritt>("vorher");
        QTest::addColumn<bool>("grund");

        QTest::newRow("background first set") << Schritt([](QLabel*) {}) << true;
        QTest::newRow("same background again")
            << Schritt([](QLabel* l) { Anzeigefarbe::Hintergrund(l, Qt::green); }) << true;
        QTest::newRow("other background") << Schritt([](QLabel* l) { Anzeigefarbe::Hintergrund(l, Qt::red); })
                                          << true;
        QTest::newRow("background colour there but not filled") << Schritt([](QLabel* l) {
            Anzeigefarbe::Hintergrund(l, Qt::green);
            l->setAutoFillBackground(false);
        }) << true;
        QTest::newRow("background differs when disabled") << Schritt([](QLabel* l) {
            Anzeigefarbe::Hintergrund(l, Qt::green);
            QPalette p = l->palette();
            p.setColor(QPalette::Disabled, QPalette::Window, Qt::gray);
            l->setPalette(p);
        }) << true;
        QTest::newRow("text colour first set") << Schritt([](QLabel*) {}) << false;
        QTest::newRow("same text colour again") << Schritt([](QLabel* l) { Anzeigefarbe::Text(l, Qt::red); })
                                                << false;
        QTest::newRow("button text differs") << Schritt([](QLabel* l) {
            Anzeigefarbe::Text(l, Qt::red);
            QPalette p = l->palette();
            p.setColor(QPalette::ButtonText, Qt::blue);
            l->setPalette(p);
        }) << false;
        QTest::newRow("text colour only inherited from the parent") << Schritt([](QLabel* l) {
            QPalette p = l->parentWidget()->palette();
            p.setColor(QPalette::WindowText, Qt::red);
            p.setColor(QPalette::ButtonText, Qt::red);
            l->parentWidget()->setPalette(p);
        }) << false;
    }
    void farbeSteht()
    {
        QFETCH(Schritt, vorher);
        QFETCH(bool, grund);
        QWidget eltern;
        auto* l = new QLabel(QStringLiteral("COM4 OK"), &eltern);
        vorher(l);
        if (grund) {
            Anzeigefarbe::Hintergrund(l, Qt::green);
            QVERIFY(UeberallGesetzt(l, QPalette::Window, Qt::green));
            QVERIFY(l->autoFillBackground());
        } else {
            Anzeigefarbe::Text(l, Qt::red);
            QVERIFY(UeberallGesetzt(l, QPalette::WindowText, Qt::red));
            QVERIFY(UeberallGesetzt(l, QPalette::ButtonText, Qt::red));
        }
    }
};

QTEST_MAIN(TestAnzeigefarbe)
#include "tst_Anzeigefarbe.moc"
