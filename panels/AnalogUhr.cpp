#include "AnalogUhr.h"

#include "state/VykDaten.h"

#include <QPainter>
#include <QTimer>

AnalogUhr::AnalogUhr(QWidget* parent, const char* name)
    : QWidget(parent), mTimer(new QTimer(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    connect(mTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    mTimer->start(500);
}

void AnalogUhr::paintEvent(QPaintEvent*)
{
    int h = 0, m = 0, s = 0;
    bool sekunde = false;
    if (VykDatenInstanz) {
        h = VykDatenInstanz->Modellzeit.Stunde;
        m = VykDatenInstanz->Modellzeit.Minute;
        s = VykDatenInstanz->Modellzeit.Sekunde;
        sekunde = VykDatenInstanz->Modellzeit.Zusatzbyte <= 20;
    }
    const int seite = qMin(width(), height());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.scale(seite / 200.0, seite / 200.0);

    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 96, 96);
    for (int i = 0; i < 60; ++i) {
        p.save();
        p.rotate(6.0 * i);
        if (i % 5 == 0) {
            p.setPen(QPen(Qt::black, 3));
            p.drawLine(QPointF(0, -88), QPointF(0, -76));
        } else {
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(QPointF(0, -88), QPointF(0, -83));
        }
        p.restore();
    }
    auto zeiger = [&p](double winkel, double laenge, double breite, const QColor& farbe) {
        p.save();
        p.rotate(winkel);
        p.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 10), QPointF(0, -laenge));
        p.restore();
    };
    zeiger(30.0 * ((h % 12) + m / 60.0), 50, 7, Qt::black);
    zeiger(6.0 * (m + s / 60.0), 74, 5, Qt::black);
    if (sekunde)
        zeiger(6.0 * s, 80, 2, QColor(200, 0, 0));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0, 0), 4, 4);
}
