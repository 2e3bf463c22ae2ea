/*
 * Draws the model clock in two layers on each paint: a dial of one circle and sixty marks, then
 * the hands as filled polygons. Both layers work in dial units, with the origin at the widget's
 * centre and the smaller side spanning 1000 units, so the drawing scales with the widget. A 500 ms
 * timer copies the model time from the status image into mZeit and repaints. Painting copies mZeit
 * into mGemalt and draws from that, so a call with loeschen set paints the last drawn hands over
 * in white.
 */
#include "AnalogUhr.h"

#include "seams/Uhr.h"
#include "state/VykDaten.h"

#include <QPainter>
#include <QPolygon>
#include <QTimer>
#include <QTransform>

#include <algorithm>

namespace {
// A hand in dial units along the positive x axis: it reaches laenge ahead of the centre and
// schwanz behind it, with halbeBreite to either side.
struct Zeiger {
    int laenge;
    int schwanz;
    int halbeBreite;
};
constexpr Zeiger Sekundenzeiger{400, 60, 2};
constexpr Zeiger Minutenzeiger{400, 60, 6};
constexpr Zeiger Stundenzeiger{300, 60, 12};

// A rectangle from -schwanz to laenge; the hour hand, for one, spans x -60..300 and y -12..12.
QPolygon form(const Zeiger& z)
{
    QPolygon p;
    p << QPoint(-z.schwanz, z.halbeBreite) << QPoint(-z.schwanz, -z.halbeBreite) << QPoint(z.laenge, -z.halbeBreite)
      << QPoint(z.laenge, z.halbeBreite);
    return p;
}

// The smaller side of the clock spans 1000 dial units.
double massstab(const QWidget* w)
{
    return std::min(w->width(), w->height()) / 1000.0;
}
}

AnalogUhr::AnalogUhr(QWidget* parent, const char* name)
    : QWidget(parent),
      mTimer(new QTimer(this)),
      mTimerZiffernblatt(new QTimer(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Shown until the first tick brings the model time.
    mZeit = Uhr::Jetzt().time();
    connect(mTimer, &QTimer::timeout, this, &AnalogUhr::timeout);
    mTimer->start(500);
    connect(mTimerZiffernblatt, &QTimer::timeout, this, &AnalogUhr::timeoutZiffernblatt);
    mTimerZiffernblatt->start(500);
}

int AnalogUhr::StundenWinkel(int stunde, int minute)
{
    // 12:30 gives 30*(0-3)+15 = -75, a quarter of the way from twelve to one; hours 15 and 3 both
    // give 0.
    return 30 * (stunde % 12 - 3) + minute / 2;
}

int AnalogUhr::MinutenWinkel(int minute)
{
    // The minus 15 turns minute 0 into -90, straight up on the screen.
    return 6 * (minute - 15);
}

int AnalogUhr::SekundenWinkel(int sekunde)
{
    return 6 * (sekunde - 15);
}

int AnalogUhr::Linienbreite(int breite)
{
    // A width of exactly 200 still gets 3.
    return breite > 200 ? 7 : 3;
}

void AnalogUhr::timeout()
{
    // Without a status image the previous time stays on the dial.
    if (VykDatenInstanz)
        mZeit = VykDatenInstanz->Modellzeit.Zeit;
    repaint();
}

void AnalogUhr::timeoutZiffernblatt()
{
}

void AnalogUhr::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    maleZifferblatt(&painter);
    maleUhr(&painter, false);
}

void AnalogUhr::maleZifferblatt(QPainter* painter)
{
    const int w = width();
    const int h = height();
    const int l = Linienbreite(w);

    mPinsel = QBrush(Qt::black, Qt::NoBrush);
    painter->setBrush(mPinsel);
    painter->setPen(QPen(Qt::black, l, Qt::SolidLine));
    // Inset by 3 pixels on each side so the wide pen is not cut off at the edge.
    painter->drawEllipse(3, 3, w - 6, h - 6);

    const QPoint c = rect().center();
    QTransform matrix;
    matrix.translate(c.x() + 1, c.y() + 1);
    matrix.scale(massstab(this), massstab(this));
    // Sixty steps of 6 degrees make one full turn; every fifth mark is long, 400..460 units, the
    // others 450..460.
    for (int i = 0; i < 60; ++i) {
        painter->setWorldTransform(matrix, false);
        painter->setPen(QPen(Qt::black, l, Qt::SolidLine));
        if (i % 5 == 0)
            painter->drawLine(400, 0, 460, 0);
        else
            painter->drawLine(450, 0, 460, 0);
        matrix.rotate(6.0);
    }
}

void AnalogUhr::maleUhr(QPainter* painter, bool loeschen)
{
    mPinsel.setStyle(Qt::SolidPattern);
    // When erasing, mGemalt keeps the time last drawn, so the white hands cover exactly the old
    // ones.
    if (!loeschen)
        mGemalt = mZeit;

    const QPoint c = rect().center();
    QTransform matrix;
    matrix.translate(c.x(), c.y());
    matrix.scale(massstab(this), massstab(this));

    const bool sekunden = VykDatenInstanz && VykDatenInstanz->Modellzeit.Zusatzbyte <= 20;
    // An invalid time draws every hand at twelve.
    const int stunde = mGemalt.isValid() ? mGemalt.hour() : 0;
    const int minute = mGemalt.isValid() ? mGemalt.minute() : 0;
    const int sekunde = mGemalt.isValid() ? mGemalt.second() : 0;

    auto male = [&](const Zeiger& z, double winkel, const QColor& farbe) {
        matrix.rotate(winkel);
        painter->setWorldTransform(matrix, false);
        const QColor f = loeschen ? QColor(Qt::white) : farbe;
        painter->setPen(QPen(f, loeschen ? 3 : 2));
        mPinsel.setColor(f);
        painter->setBrush(mPinsel);
        painter->drawPolygon(form(z), Qt::OddEvenFill);
        // Turning back leaves the matrix unrotated for the next hand.
        matrix.rotate(-winkel);
    };
    male(Stundenzeiger, StundenWinkel(stunde, minute), Qt::black);
    male(Minutenzeiger, MinutenWinkel(minute), Qt::black);
    if (sekunden) {
        male(Sekundenzeiger, SekundenWinkel(sekunde), Qt::red);
        // The centre dot, in the second hand's coordinates the painter still
        // holds; black in any case.
        painter->setPen(QPen(Qt::black, 2));
        mPinsel.setColor(Qt::black);
        painter->setBrush(mPinsel);
        painter->drawEllipse(QRect(QPoint(-5, -5), QPoint(4, 4)));
    }
}
