#ifndef ANALOGUHR_H
#define ANALOGUHR_H

#include <QBrush>
#include <QTime>
#include <QWidget>

class QPainter;
class QTimer;

// The model clock: the layout's model time from the status image on an
// analog dial, refreshed twice a second. The second hand shows only while
// the control program's model-time message marks the seconds as running
// (its extra byte at most 20).
class AnalogUhr : public QWidget
{
    Q_OBJECT
public:
    AnalogUhr(QWidget* parent = nullptr, const char* name = nullptr);

    // Hand angles in degrees, 0 at three o'clock, clockwise on the screen.
    static int StundenWinkel(int stunde, int minute);
    static int MinutenWinkel(int minute);
    static int SekundenWinkel(int sekunde);
    // Line width of circle and marks for a clock of this width.
    static int Linienbreite(int breite);

    QTime Anzeigezeit() const { return mZeit; }
    QTime ZuletztGemalt() const { return mGemalt; }

public slots:
    void timeout();
    void timeoutZiffernblatt();
    void maleUhr(QPainter* painter, bool loeschen);
    void maleZifferblatt(QPainter* painter);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* mTimer;
    QTimer* mTimerZiffernblatt;
    QTime mZeit;
    QTime mGemalt;
    QBrush mPinsel;
};

#endif
