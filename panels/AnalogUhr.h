#ifndef ANALOGUHR_H
#define ANALOGUHR_H

#include <QWidget>

class QTimer;

// The model clock: draws the model time of the status image.
class AnalogUhr : public QWidget
{
    Q_OBJECT
public:
    AnalogUhr(QWidget* parent = nullptr, const char* name = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* mTimer;
};

#endif
