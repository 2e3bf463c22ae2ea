#ifndef MELDERTEST_H
#define MELDERTEST_H

#include <QWidget>

// The state display and simulation panel. For now only its mode flags and
// the mode operations the main window calls.
class MelderTest : public QWidget
{
    Q_OBJECT
public:
    explicit MelderTest(QWidget* parent = nullptr);

    void ModusSetzen(bool timer, bool simu);
    void ModusAnzeigen(bool simu);

    quint8 SimulationAktiv = 0;
    quint8 SimulationErlaubt = 0;
    int ModusSetzenAufrufe = 0;
};

#endif
